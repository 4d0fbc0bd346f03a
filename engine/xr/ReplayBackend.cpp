#include "engine/xr/ReplayBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/xr/InputRecordingFile.h"

namespace ballpoint {

namespace {

// Frame times go through the clock's float arithmetic; anything closer is the same frame time.
constexpr float FRAME_TIME_TOLERANCE = 1e-6f;

}  // namespace

ReplayBackend::ReplayBackend(InputRecording recording) : _recording(std::move(recording)) {}

Result<std::unique_ptr<ReplayBackend>> ReplayBackend::Open(const std::filesystem::path& path) {
    auto recording = InputRecordingFile::Load(path);
    if (!recording) return Error{recording.ErrorMessage()};
    return std::make_unique<ReplayBackend>(std::move(recording).Value());
}

void ReplayBackend::Poll(XRFrameState& state, float deltaTime) {
    if (_next < _recording.frames.size()) {
        const InputRecording::Frame& frame = _recording.frames[_next++];
        if (!_warnedAboutFrameTime && Mathf::Abs(frame.frameTime - deltaTime) > FRAME_TIME_TOLERANCE) {
            _warnedAboutFrameTime = true;
            Log::Warning("Replay frame " + std::to_string(_next) + " lasts " + std::to_string(deltaTime) +
                         " s but was recorded at " + std::to_string(frame.frameTime) +
                         " s; the replay may not reproduce the recorded game.");
        }
        State() = frame.state;
        if (Finished() && quitWhenFinished) {
            if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
        }
    }
    SimulatedBackend::Poll(state, deltaTime);
}

}  // namespace ballpoint
