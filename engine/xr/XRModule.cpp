/*
 * Runs the XR part of each frame around a pair of states: the poll copies the current state to the
 * previous one and refills it, then poses, input actions and notifications work from the result.
 * Haptics, vibration and tracking modes go the other way, out to the backend, and the module
 * remembers the last settings so they can be read back. Pose targets sit in one list for the whole
 * process, apart from any module.
 */
#include "engine/xr/XRModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/InputAction.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/XRDevices.h"
#include "engine/xr/XRPoseTarget.h"

namespace ballpoint {

namespace {

// Built on first use, so a target may register even during static initialization.
std::vector<XRPoseTarget*>& PoseTargets() {
    static std::vector<XRPoseTarget*> targets;
    return targets;
}

// Compares only what describes the device; a difference in any other field does not count as a
// configuration change.
bool SameConfiguration(const XRDeviceState& a, const XRDeviceState& b) {
    return a.name == b.name && a.manufacturer == b.manufacturer && a.characteristics == b.characteristics &&
           a.reportedUsages == b.reportedUsages && a.haptics == b.haptics;
}


}  // namespace

XRModule::XRModule(std::unique_ptr<XRBackend> backend) : _backend(std::move(backend)) {}

XRModule::~XRModule() {
    if (_recorder) {
        // A destructor can't return the error, so it is logged.
        if (auto finished = _recorder->Finish(); !finished) Log::Error(finished.ErrorMessage());
    }
}

void XRModule::PollInput(Engine& engine) {
    const float deltaTime = engine.Time().unscaledDeltaTime;
    // Must come before the poll, which writes into _state: copied afterwards, both states would be
    // equal and no change would ever be noticed.
    _previous = _state;
    _backend->Poll(_state, deltaTime);
    ++_pollCount;
    StopEndedVibrations(engine.Time().gameTime);
    if (_recorder) {
        if (auto recorded = _recorder->RecordFrame(_state, deltaTime); !recorded) {
            Log::Error(recorded.ErrorMessage());
            // Dropping the recorder means a failing file logs one error rather than one every
            // frame.
            _recorder.reset();
        }
    }
    ApplyPoses();
    InputAction::RefreshEnabledActions();
    RaiseDeviceNotifications();
    RaiseRuntimeNotifications();
    if (_backend->SessionEnded()) engine.RequestQuit();
}

void XRModule::Render(Engine&) { _backend->EndFrame(); }

void XRModule::PaceClock(Engine& engine, float unpacedFrameTime) {
    // The lambda holds this module's address, so the engine must not call it once the module is
    // gone. When WaitFrame yields no value, the fixed time is used.
    engine.SetFrameTimeSource([this, unpacedFrameTime] { return _backend->WaitFrame().value_or(unpacedFrameTime); });
}

void XRModule::ApplyPoses() {
    // A target may register or remove others while it takes its pose.
    const std::vector<XRPoseTarget*> targets = PoseTargets();
    for (XRPoseTarget* target : targets) {
        // The copied list may still hold a target that an earlier one removed, perhaps while
        // destroying it, so each is looked up in the live list before the call. Targets added
        // meanwhile wait for the next poll.
        const auto& live = PoseTargets();
        if (std::find(live.begin(), live.end(), target) != live.end()) target->ApplyTrackedPose(_state);
    }
}

void XRModule::RaiseDeviceNotifications() {
    // Both device lists are walked before anything is raised, so handlers can't disturb the loops
    // over them. Devices are matched by id: one that returns under a new id counts as a disconnect
    // and a connect.
    std::vector<InputDevice> disconnected, connected, changed;
    for (const XRDeviceState& before : _previous.devices) {
        if (!_state.FindDevice(before.id)) disconnected.emplace_back(before.id);
    }
    for (const XRDeviceState& now : _state.devices) {
        const XRDeviceState* before = _previous.FindDevice(now.id);
        if (!before) {
            connected.emplace_back(now.id);
        } else if (!SameConfiguration(*before, now)) {
            changed.emplace_back(now.id);
        }
    }
    for (InputDevice device : disconnected) XRDevices::deviceDisconnected.Raise(device);
    for (InputDevice device : connected) XRDevices::deviceConnected.Raise(device);
    for (InputDevice device : changed) XRDevices::deviceConfigChanged.Raise(device);
}

void XRModule::RaiseOnChange(bool before, bool now, Event<XRModule>& gained, Event<XRModule>& lost) {
    if (before == now) return;
    (now ? gained : lost).Raise();
}

void XRModule::RaiseRuntimeNotifications() {
    const HeadsetRuntimeState& before = _previous.runtime;
    const HeadsetRuntimeState& now = _state.runtime;
    RaiseOnChange(before.inputFocus, now.inputFocus, HeadsetRuntime::inputFocusAcquired, HeadsetRuntime::inputFocusLost);
    RaiseOnChange(before.vrFocus, now.vrFocus, HeadsetRuntime::vrFocusAcquired, HeadsetRuntime::vrFocusLost);
    RaiseOnChange(before.headsetMounted, now.headsetMounted, HeadsetRuntime::headsetMounted,
                  HeadsetRuntime::headsetUnmounted);
}

bool XRModule::SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude, float duration) {
    const XRDeviceState* device = _state.FindDevice(deviceId);
    // Channels count from 0: with a channelCount of 2, channels 0 and 1 pass and 2 is refused.
    if (!device || !device->haptics.supportsImpulse || channel >= device->haptics.channelCount) return false;
    _backend->SendHapticImpulse(deviceId, channel, Mathf::Clamp01(amplitude), Mathf::Max(duration, 0.0f));
    return true;
}

void XRModule::SetControllerVibration(RuntimeController controller, float frequency, float amplitude) {
    auto mask = static_cast<std::uint32_t>(controller);
    const auto active = static_cast<std::uint32_t>(RuntimeController::Active);
    // Swaps the Active bit for the controllers active in the current state and keeps the other
    // bits. LTouch together with Active, while RTouch is active, sets both.
    if (mask & active) mask = (mask & ~active) | static_cast<std::uint32_t>(_state.runtime.activeController);
    const Vector2 setting{frequency, amplitude};
    if (mask & static_cast<std::uint32_t>(RuntimeController::LTouch)) {
        _vibration[0] = setting;
        _backend->SetControllerVibration(RuntimeController::LTouch, frequency, amplitude);
    }
    if (mask & static_cast<std::uint32_t>(RuntimeController::RTouch)) {
        _vibration[1] = setting;
        _backend->SetControllerVibration(RuntimeController::RTouch, frequency, amplitude);
    }
}

void XRModule::VibrateControllerFor(RuntimeController controller, float frequency, float amplitude, float seconds) {
    SetControllerVibration(controller, frequency, amplitude);
    // The end is an absolute game time: 0.5 seconds asked for at 10.0 stops in the first poll at
    // 10.5 or later.
    _timedVibrations.push_back({controller, Engine::Current().Time().gameTime + static_cast<double>(seconds)});
}

void XRModule::StopEndedVibrations(double gameTime) {
    std::vector<RuntimeController> ended;
    std::erase_if(_timedVibrations, [&](const TimedVibration& timed) {
        if (timed.endTime > gameTime) return false;
        ended.push_back(timed.controller);
        return true;
    });
    // Stopping goes through the normal setter, so ControllerVibration reads zero afterwards too.
    for (RuntimeController controller : ended) SetControllerVibration(controller, 0, 0);
}

Vector2 XRModule::ControllerVibration(Handedness hand) const { return _vibration[hand == Handedness::Left ? 0 : 1]; }

bool XRModule::TrySetTrackingOriginMode(const std::string& subsystem, TrackingOriginMode mode) {
    const auto found = std::find_if(_state.inputSubsystems.begin(), _state.inputSubsystems.end(),
                                    [&subsystem](const XRInputSubsystemState& s) { return s.name == subsystem; });
    if (found == _state.inputSubsystems.end()) return false;
    if (!(found->supportedOriginModes & TrackingOriginModeBit(mode))) return false;
    // The mode is stored only after the subsystem's mask and the backend have both accepted it, so
    // a refusal leaves the earlier entry as it was.
    if (!_backend->SetTrackingOriginMode(*found, mode)) return false;
    for (auto& entry : _originModes) {
        if (entry.first == subsystem) {
            entry.second = mode;
            return true;
        }
    }
    _originModes.emplace_back(subsystem, mode);
    return true;
}

TrackingOriginMode XRModule::CurrentTrackingOriginMode(const std::string& subsystem) const {
    for (const auto& entry : _originModes) {
        if (entry.first == subsystem) return entry.second;
    }
    // No mode has been accepted for this name yet, whatever the backend may be using by itself.
    return TrackingOriginMode::Unknown;
}

void XRModule::SetTrackingSpaceType(TrackingSpaceType type) {
    _trackingSpace = type;
    _backend->SetTrackingSpaceType(type);
}

void XRModule::StartRecording(std::unique_ptr<InputRecorder> recorder) {
    if (_recorder) {
        // The old file must be finished before the assignment below destroys its recorder. A
        // failure here is only logged, and the new recording still starts.
        if (auto finished = _recorder->Finish(); !finished) Log::Error(finished.ErrorMessage());
    }
    _recorder = std::move(recorder);
}

Result<void> XRModule::StopRecording() {
    if (!_recorder) return {};
    // The result is kept across the reset, so recording ends even when finishing fails and the
    // caller still gets the error.
    auto finished = _recorder->Finish();
    _recorder.reset();
    return finished;
}

void XRModule::AddPoseTarget(XRPoseTarget& target) {
    auto& targets = PoseTargets();
    // A second registration is ignored, so a target takes its pose once per poll and one removal
    // is enough.
    if (std::find(targets.begin(), targets.end(), &target) == targets.end()) targets.push_back(&target);
}

void XRModule::RemovePoseTarget(XRPoseTarget& target) {
    auto& targets = PoseTargets();
    targets.erase(std::remove(targets.begin(), targets.end(), &target), targets.end());
}

}  // namespace ballpoint
