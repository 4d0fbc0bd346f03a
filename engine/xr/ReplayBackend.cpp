/*
 * Feeds recorded frames into the simulated backend, one per poll. Survey reads the whole recording
 * once for its totals, rewinds and loads the first frame into _next. From then on Poll plays _next
 * and reads its successor, so an empty _next means the replay is finished.
 */
#include "engine/xr/ReplayBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/xr/InputRecordingFormat.h"

namespace ballpoint {

namespace {

// Frame times go through the clock's float arithmetic; anything closer is the same frame time.
constexpr float FRAME_TIME_TOLERANCE = 1e-6f;

// Encoding to bytes lets a recording in memory take the same reader path as a file.
InputRecordingReader InMemory(const InputRecording& recording) {
    auto reader = InputRecordingReader::Open(
        std::make_unique<MemoryByteSource>(InputRecordingFormat::Encode(recording)), "(in memory)");
    // What Encode writes always reads back.
    return std::move(reader).Value();
}

}  // namespace

// A constructor has no result to return, so a survey error is only logged here, whereas Open hands
// it to the caller.
ReplayBackend::ReplayBackend(const InputRecording& recording) : ReplayBackend(InMemory(recording)) {
    if (auto surveyed = Survey(); !surveyed) Log::Error(surveyed.ErrorMessage());
}

ReplayBackend::ReplayBackend(InputRecordingReader reader) : _reader(std::move(reader)) {}

Result<std::unique_ptr<ReplayBackend>> ReplayBackend::Open(const std::filesystem::path& path) {
    auto reader = InputRecordingReader::OpenFile(path);
    if (!reader) return Error{reader.ErrorMessage()};
    std::unique_ptr<ReplayBackend> replay(new ReplayBackend(std::move(reader).Value()));
    if (auto surveyed = replay->Survey(); !surveyed) return Error{surveyed.ErrorMessage()};
    if (replay->_cutShort) {
        Log::Warning("input recording " + path.string() + ": no end record (the recording game did not finish); it " +
                     "plays to its last whole frame, frame " + std::to_string(replay->_frameCount));
    }
    return replay;
}

Result<void> ReplayBackend::Survey() {
    bool common = true;
    while (true) {
        auto frame = _reader.Next();
        if (!frame) return Error{frame.ErrorMessage()};
        if (!frame.Value()) break;
        const float frameTime = frame.Value()->frameTime;
        if (_frameCount == 0) _commonFrameTime = frameTime;
        // Exact comparison with the first frame: 0.011, 0.011, 0.014 leaves no common time.
        // Neither does an empty recording, which never sets one.
        common = common && frameTime == *_commonFrameTime;
        _lastFrameTime = frameTime;
        ++_frameCount;
    }
    if (!common) _commonFrameTime.reset();
    _cutShort = _reader.CutShort();
    if (auto rewound = _reader.Rewind(); !rewound) return rewound;
    ReadAhead();
    return {};
}

void ReplayBackend::ReadAhead() {
    auto frame = _reader.Next();
    if (!frame) {
        // Poll counts a frame before reading ahead, so if the frame after the fifth is bad, this
        // names frame 5, the last one played.
        Log::Error(frame.ErrorMessage() + "; the replay ends at frame " + std::to_string(_played));
        _next.reset();
        return;
    }
    _next = std::move(frame).Value();
}

void ReplayBackend::CheckStart() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    if (auto difference = Start().DifferenceFrom(RecordingStart::Here(*engine))) {
        Log::Warning("input recording " + _reader.Name() + ": " + *difference +
                     "; the replay may not reproduce the recorded game.");
    }
}

void ReplayBackend::Poll(XRFrameState& state, float deltaTime) {
    // Compared on the first poll only, because the game may properly change scenes later in the
    // replay.
    if (!_checkedStart) {
        _checkedStart = true;
        CheckStart();
    }
    if (_next) {
        // Moved out first, since ReadAhead below overwrites _next.
        const InputRecording::Frame frame = std::move(*_next);
        ++_played;
        // A 0.0000001 s difference passes as rounding; 0.011 against 0.014 warns, once per replay.
        if (!_warnedAboutFrameTime && Mathf::Abs(frame.frameTime - deltaTime) > FRAME_TIME_TOLERANCE) {
            _warnedAboutFrameTime = true;
            Log::Warning("Replay frame " + std::to_string(_played) + " lasts " + std::to_string(deltaTime) +
                         " s but was recorded at " + std::to_string(frame.frameTime) +
                         " s; the replay may not reproduce the recorded game.");
        }
        State() = frame.state;
        ReadAhead();
    }
    // Also when there was no frame to play at all.
    if (Finished() && quitWhenFinished) {
        // ReadAhead has already run, so with three recorded frames the third poll asks to quit,
        // and any later poll asks again.
        if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
    }
    SimulatedBackend::Poll(state, deltaTime);
}

}  // namespace ballpoint
