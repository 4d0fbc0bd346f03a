/*
 * Forks a child that shares a pipe with the test, reads its reports in full with a limit on
 * silence, and ends it with SIGKILL, collecting its exit status once.
 */
#include "tests/support/KilledChild.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ballpoint {

KilledChild::KilledChild(const std::function<void(int reportPipe)>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    _child = fork();
    if (_child == 0) {
        close(pipeEnds[0]);
        work(pipeEnds[1]);
        _exit(99);  // work must not return into the test framework
    }
    // While the parent held its own copy of the write end, read would never see end of file after
    // the child's death.
    close(pipeEnds[1]);
    if (_child < 0) {
        close(pipeEnds[0]);
        return;
    }
    _reportPipe = pipeEnds[0];
}

KilledChild::~KilledChild() {
    if (_child > 0 && !_reaped) Kill();
    if (_reportPipe >= 0) close(_reportPipe);
}

bool KilledChild::ReadReport(void* data, std::size_t size, std::chrono::milliseconds timeout) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        pollfd ready{_reportPipe, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(timeout.count())) != 1) return false;
        const ssize_t got = read(_reportPipe, bytes + done, size - done);
        // Zero is end of file: the child's end closed before all `size` bytes had come.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool KilledChild::Kill() {
    if (_child <= 0 || _reaped) return false;
    kill(_child, SIGKILL);
    int status = 0;
    const bool waited = waitpid(_child, &status, 0) == _child;
    _reaped = true;
    // A child that left by itself, as with _exit(99), fails WIFSIGNALED and gives false.
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace ballpoint
