#pragma once

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace ballpoint {

// Runs `open` on `count` threads released together, as copies of the game started at once would
// open their files; gives each one's failure, empty where it succeeded.
inline std::vector<std::string> AtTheSameMoment(int count, const std::function<std::string()>& open) {
    std::latch start(count);
    std::vector<std::string> failures(static_cast<std::size_t>(count));
    std::vector<std::thread> threads;
    for (std::string& failure : failures) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            failure = open();
        });
    }
    for (std::thread& thread : threads) thread.join();
    return failures;
}

}  // namespace ballpoint
