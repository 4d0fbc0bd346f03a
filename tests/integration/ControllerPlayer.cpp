/*
 * Carries the scripted hand's frames to the simulated right controller and times the start
 * button's press.
 */
#include "tests/integration/ControllerPlayer.h"

#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

namespace {

constexpr int THUMB_PRESS_FRAMES = 4;

}  // namespace

ControllerPlayer::Apply ControllerPlayer::OnSimulatedBackend(SimulatedBackend& backend) {
    const std::uint32_t right = ConnectScriptedDevices(backend, LEFT_HAND_AWAY);
    // Holds the backend by reference, so the backend must outlive the returned function.
    return [&backend, right](const ControllerFrame& frame) {
        XRDeviceState& device = backend.Device(right);
        // A tip at z 0.35 puts the controller at 0.30; plain subtraction is enough only while the
        // controller is unturned.
        device.Set(XRUsage::DevicePosition, frame.tip - TIP_ON_CONTROLLER);
        device.Set(XRUsage::Trigger, frame.trigger);
        device.Set(XRUsage::Grip, frame.grip);
        device.Set(XRUsage::Primary2DAxis, frame.stick);
        // The headset runtime reports the start button, as the desktop emulator and a headset do.
        backend.State().runtime.startButton = frame.startButton;
    };
}

void ControllerPlayer::PressStartButton() {
    _now.startButton = true;
    Wait(THUMB_PRESS_FRAMES);
    _now.startButton = false;
    // Frames with the button up keep two presses in a row apart.
    Wait(THUMB_PRESS_FRAMES);
}

}  // namespace ballpoint
