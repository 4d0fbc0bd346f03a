#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"
#include "engine/xr/InputRecordingReader.h"
#include "engine/xr/SimulatedBackend.h"

namespace ballpoint {

// Plays a recording back through the simulated backend: each poll reports the next recorded
// frame, so the game gets exactly the recorded input, input subsystems included (run the engine
// with a simulated clock at the recorded frame time, CommonFrameTime, for the same frame times).
// Frames are streamed from the file, one ahead of the game. After the last frame the last state
// stays.
//
// One warning line each: a recording without its end record (it plays to its last whole frame), a
// first frame played in another scene or on other content than the recording's (RecordingStart),
// a frame whose length differs from the recorded one. A file that turns bad during the replay
// (changed under it) logs one error and ends the replay there.
class ReplayBackend final : public SimulatedBackend {
public:
    // Plays a recording held in memory.
    explicit ReplayBackend(const InputRecording& recording);
    // For `--replay FILE`: reads the file through once, so that a file that is no recording, too
    // large or damaged anywhere gives its error now, naming it; then plays it from the start.
    static Result<std::unique_ptr<ReplayBackend>> Open(const std::filesystem::path& path);

    void Poll(XRFrameState& state, float deltaTime) override;

    const RecordingStart& Start() const { return _reader.Start(); }
    std::size_t FrameCount() const { return _frameCount; }
    // Frames played so far.
    std::size_t FramesPlayed() const { return _played; }
    bool Finished() const { return !_next; }
    bool CutShort() const { return _cutShort; }
    std::optional<float> CommonFrameTime() const { return _commonFrameTime; }
    // The recorded length of the frame the next poll plays (the last frame's once finished).
    float NextFrameTime() const { return _next ? _next->frameTime : _lastFrameTime; }

    // Ask the engine to quit in the frame that plays the last recorded frame.
    bool quitWhenFinished = false;

private:
    explicit ReplayBackend(InputRecordingReader reader);
    // Reads every frame once: the count, the common frame time, whether the file was cut short.
    Result<void> Survey();
    void ReadAhead();
    void CheckStart();

    InputRecordingReader _reader;
    std::optional<InputRecording::Frame> _next;
    std::size_t _frameCount = 0;
    std::size_t _played = 0;
    std::optional<float> _commonFrameTime;
    float _lastFrameTime = 0;
    bool _cutShort = false;
    bool _checkedStart = false;
    bool _warnedAboutFrameTime = false;
};

}  // namespace ballpoint
