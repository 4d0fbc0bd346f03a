/*
 * Sleeps until deadlines one period apart, measured on the steady clock so that changes to the
 * system time do not matter.
 */
#include "app/FramePacer.h"

#include <thread>

namespace ballpoint {

namespace {

constexpr double ASSUMED_REFRESH_RATE = 60.0;
constexpr double ABOVE_THE_DISPLAY = 1.1;

}  // namespace

FramePacer::FramePacer(double framesPerSecond) : _next(std::chrono::steady_clock::now()) {
    if (framesPerSecond > 0) {
        _period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

void FramePacer::Wait() {
    if (_period == std::chrono::steady_clock::duration::zero()) return;
    const auto now = std::chrono::steady_clock::now();
    _next += _period;
    // A missed deadline restarts the schedule from now. With a 10 ms period, a frame 25 ms late
    // costs those 25 ms and the next deadline is 10 ms on.
    if (_next < now) {
        _next = now;
        return;
    }
    std::this_thread::sleep_until(_next);
}

double FramePacer::WindowCap(float refreshRate) {
    return (refreshRate > 0 ? refreshRate : ASSUMED_REFRESH_RATE) * ABOVE_THE_DISPLAY;
}

}  // namespace ballpoint
