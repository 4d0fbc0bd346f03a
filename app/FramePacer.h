#pragma once

#include <chrono>

namespace ballpoint {

// Holds a frame loop to at most a number of frames a second by sleeping out what is left of each
// frame's period. A late frame does not make the next ones hurry.
class FramePacer {
public:
    // 0 or less: no holding back.
    explicit FramePacer(double framesPerSecond);

    // Call once a frame, after it is done.
    void Wait();

    // The cap for a window on a display refreshing this often (0: unknown): a little above the
    // display, so that a working vertical sync sets the pace and a missing one is held near it.
    static double WindowCap(float refreshRate);

private:
    std::chrono::steady_clock::duration _period{};
    std::chrono::steady_clock::time_point _next;
};

}  // namespace ballpoint
