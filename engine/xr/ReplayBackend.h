#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"
#include "engine/xr/SimulatedBackend.h"

namespace ballpoint {

// Plays a recording back through the simulated backend: each poll reports the next recorded
// frame, so the game gets exactly the recorded input (run the engine with a simulated clock at
// the recorded frame time, CommonFrameTime, for the same frame times). After the last frame the
// last state stays. A frame whose length differs from the recorded one logs one warning.
class ReplayBackend final : public SimulatedBackend {
public:
    explicit ReplayBackend(InputRecording recording);
    // For `--replay FILE`: a missing, bad or cut-short file gives an error naming it.
    static Result<std::unique_ptr<ReplayBackend>> Open(const std::filesystem::path& path);

    void Poll(XRFrameState& state, float deltaTime) override;

    std::size_t FrameCount() const { return _recording.frames.size(); }
    // Frames played so far.
    std::size_t FramesPlayed() const { return _next; }
    bool Finished() const { return _next >= _recording.frames.size(); }
    std::optional<float> CommonFrameTime() const { return _recording.CommonFrameTime(); }
    const InputRecording& Recording() const { return _recording; }

    // Ask the engine to quit in the frame that plays the last recorded frame.
    bool quitWhenFinished = false;

private:
    InputRecording _recording;
    std::size_t _next = 0;
    bool _warnedAboutFrameTime = false;
};

}  // namespace ballpoint
