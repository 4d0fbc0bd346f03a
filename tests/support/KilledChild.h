#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>

namespace ballpoint {

// The harness of the crash tests: a forked child that does some writing and reports its progress
// through a pipe, until the test kills it with SIGKILL. Fork before any thread has started.
class KilledChild {
public:
    // The child runs `work` with the pipe's write end; `work` must end the process itself (_exit).
    explicit KilledChild(const std::function<void(int reportPipe)>& work);
    // Kills and reaps the child if that has not happened yet.
    ~KilledChild();
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool Started() const { return _child >= 0; }
    // Reads exactly `size` bytes of report, waiting up to `timeout` for them; false when the child
    // ended (or stayed silent) first. After Kill it reads what the child wrote before it died.
    bool ReadReport(void* data, std::size_t size, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // SIGKILL, then waits for the child: true when the signal ended it, false when it had already
    // ended by itself.
    bool Kill();

private:
    pid_t _child = -1;
    int _reportPipe = -1;
    bool _reaped = false;
};

}  // namespace ballpoint
