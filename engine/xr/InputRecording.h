#pragma once

#include <optional>
#include <vector>

#include "engine/xr/RecordingStart.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

// A recorded game's input: where it began, then every frame's complete XR state and the frame's
// length.
struct InputRecording {
    struct Frame {
        float frameTime = 0;  // unscaled seconds
        XRFrameState state;

        friend bool operator==(const Frame&, const Frame&) = default;
    };

    RecordingStart start;
    std::vector<Frame> frames;
    // The file had no end record (the recording game was killed): these are its whole frames.
    bool cutShort = false;

    // The frame time shared by every frame (recorded with a fixed-step clock), if there is one.
    std::optional<float> CommonFrameTime() const {
        if (frames.empty()) return std::nullopt;
        for (const Frame& frame : frames) {
            if (frame.frameTime != frames.front().frameTime) return std::nullopt;
        }
        return frames.front().frameTime;
    }

    friend bool operator==(const InputRecording&, const InputRecording&) = default;
};

}  // namespace ballpoint
