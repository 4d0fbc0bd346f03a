/*
 * One thread owns the backend: it starts it, then takes jobs from the front of the queue and runs
 * them. A single mutex guards the queue, both counters and the stop flag. The worker and the
 * callers waiting on a ticket sleep on the same condition variable.
 */
#include "engine/services/ServicesWorker.h"

#include "engine/services/ServicesBackend.h"

namespace ballpoint {

ServicesWorker::ServicesWorker(std::unique_ptr<ServicesBackend> backend)
    : _backend(std::move(backend)), _thread([this] { Run(); }) {}

ServicesWorker::~ServicesWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

ServicesWorker::Ticket ServicesWorker::Post(Job job) {
    Ticket ticket;
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        ticket = ++_posted;
    }
    // Waking one sleeper could pick a ticket waiter and leave the worker asleep with a job queued.
    _changed.notify_all();
    return ticket;
}

bool ServicesWorker::IsDone(Ticket ticket) const {
    std::lock_guard lock(_mutex);
    return _done >= ticket;
}

void ServicesWorker::WaitUntilDone(Ticket ticket) const {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _done >= ticket; });
}

void ServicesWorker::Run() {
    _backend->Start();
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, and nothing left to do
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Unlocked while the job runs, so other threads can post or ask about tickets meanwhile.
        lock.unlock();
        job(*_backend);
        lock.lock();
        ++_done;
        _changed.notify_all();
    }
}

}  // namespace ballpoint
