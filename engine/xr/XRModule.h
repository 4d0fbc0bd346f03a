#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/RuntimeControls.h"
#include "engine/xr/TrackingOriginMode.h"
#include "engine/xr/XRBackend.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

class InputRecorder;
class XRPoseTarget;

// The XR input layer in the frame. In the input phase it polls its backend for the frame's
// complete state, hands it to the recorder (if recording), applies tracked poses, updates the
// enabled input actions, then raises the device notifications (disconnected, connected,
// configuration changed) and the runtime's focus and mount notifications. A headset backend's
// frame is waited for with the clock (PaceClock), begun in the poll and ended after rendering;
// when its session ends for good the module asks the engine to quit.
//
// XRDevices, HeadsetRuntime and InputAction read the state of the engine's XR module; with
// no module they read as no devices, nothing pressed, nothing tracked.
class XRModule final : public EngineModule {
public:
    explicit XRModule(std::unique_ptr<XRBackend> backend);
    ~XRModule() override;
    XRModule(const XRModule&) = delete;
    XRModule& operator=(const XRModule&) = delete;

    void PollInput(Engine& engine) override;
    // After the render module: ends the backend's frame.
    void Render(Engine& engine) override;

    // Lets the backend pace the engine's clock: a paced frame lasts as long as the runtime says,
    // any other `unpacedFrameTime`.
    void PaceClock(Engine& engine, float unpacedFrameTime);
    XRSessionState SessionState() const { return _backend->SessionState(); }

    XRBackend& Backend() { return *_backend; }
    template <class B>
    B* BackendAs() {
        return dynamic_cast<B*>(_backend.get());
    }

    // This frame's and the previous frame's state; the runtime's edges compare the two.
    const XRFrameState& State() const { return _state; }
    const XRFrameState& PreviousState() const { return _previous; }
    // Frames polled so far (1 during the first frame).
    std::int64_t PollCount() const { return _pollCount; }

    // Outputs, reached through InputDevice, HeadsetRuntime and XRInputSubsystem.
    bool SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude, float duration);
    // Applies to each touch controller in `controller` (Active: the active ones).
    void SetControllerVibration(RuntimeController controller, float frequency, float amplitude);
    // Vibrates now and stops once `seconds` of game time have passed, whoever asked being gone by
    // then (a scene load). Of overlapping timed vibrations, the first to end stops its controller.
    void VibrateControllerFor(RuntimeController controller, float frequency, float amplitude, float seconds);
    // (frequency, amplitude) last asked of that touch controller.
    Vector2 ControllerVibration(Handedness hand) const;
    bool TrySetTrackingOriginMode(const std::string& subsystem, TrackingOriginMode mode);
    TrackingOriginMode CurrentTrackingOriginMode(const std::string& subsystem) const;
    void SetTrackingSpaceType(TrackingSpaceType type);
    TrackingSpaceType GetTrackingSpaceType() const { return _trackingSpace; }

    // Records every following frame until stopped. A write failure logs an error and stops.
    void StartRecording(std::unique_ptr<InputRecorder> recorder);
    bool IsRecording() const { return _recorder != nullptr; }
    // Finishes the file (also done when the module dies).
    Result<void> StopRecording();

    // Pose targets live outside any module so they can register before one exists.
    static void AddPoseTarget(XRPoseTarget& target);
    static void RemovePoseTarget(XRPoseTarget& target);

private:
    void RaiseDeviceNotifications();
    void RaiseRuntimeNotifications();
    static void RaiseOnChange(bool before, bool now, Event<XRModule>& gained, Event<XRModule>& lost);
    void ApplyPoses();
    void StopEndedVibrations(double gameTime);

    std::unique_ptr<XRBackend> _backend;
    XRFrameState _state;
    XRFrameState _previous;
    std::int64_t _pollCount = 0;
    Vector2 _vibration[2];
    struct TimedVibration {
        RuntimeController controller;
        double endTime;
    };
    std::vector<TimedVibration> _timedVibrations;
    std::vector<std::pair<std::string, TrackingOriginMode>> _originModes;
    TrackingSpaceType _trackingSpace = TrackingSpaceType::Stationary;
    std::unique_ptr<InputRecorder> _recorder;
};

}  // namespace ballpoint
