#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ballpoint {

class ServicesBackend;

// The thread that owns the services backend (and so its database connection). Jobs run one at a
// time in the order posted; the backend is touched by no other thread once the worker exists.
class ServicesWorker {
public:
    using Job = std::function<void(ServicesBackend&)>;
    using Ticket = std::uint64_t;

    // Starts the thread, whose first act is the backend's Start.
    explicit ServicesWorker(std::unique_ptr<ServicesBackend> backend);
    // Finishes every job already posted (so a score written just before quitting is kept), then
    // joins the thread and destroys the backend.
    ~ServicesWorker();
    ServicesWorker(const ServicesWorker&) = delete;
    ServicesWorker& operator=(const ServicesWorker&) = delete;

    // Tickets count up from 1; a job is done once every job before it is.
    Ticket Post(Job job);
    bool IsDone(Ticket ticket) const;
    // Blocks until the job of that ticket has run; what it wrote is then visible to the caller.
    void WaitUntilDone(Ticket ticket) const;

private:
    void Run();

    std::unique_ptr<ServicesBackend> _backend;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::deque<Job> _jobs;
    Ticket _posted = 0;
    Ticket _done = 0;
    bool _stopping = false;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace ballpoint
