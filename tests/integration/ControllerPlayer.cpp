#include "tests/integration/ControllerPlayer.h"

#include "engine/core/Transform.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

namespace {

// A finger slows down near a button: the last stretch in and the way out take this many frames.
constexpr int APPROACH_FRAMES = 40;
constexpr int PUSH_FRAMES = 15;
constexpr int HOLD_DOWN_FRAMES = 20;
constexpr int HAND_CLOSING_FRAMES = 6;
constexpr int THUMB_PRESS_FRAMES = 4;

}  // namespace

ControllerPlayer::ControllerPlayer(LevelSession& session, Apply apply) : _session(session), _apply(std::move(apply)) {
    _now.tip = REST;
}

ControllerPlayer::Apply ControllerPlayer::OnSimulatedBackend(SimulatedBackend& backend) {
    const std::uint32_t right = ConnectScriptedDevices(backend, LEFT_HAND_AWAY);
    return [&backend, right](const ControllerFrame& frame) {
        XRDeviceState& device = backend.Device(right);
        device.Set(XRUsage::DevicePosition, frame.tip - TIP_ON_CONTROLLER);
        device.Set(XRUsage::Trigger, frame.trigger);
        device.Set(XRUsage::Grip, frame.grip);
        device.Set(XRUsage::Primary2DAxis, frame.stick);
        // The headset runtime reports the start button, as the desktop emulator and a headset do.
        backend.State().runtime.startButton = frame.startButton;
    };
}

void ControllerPlayer::Step() {
    _apply(_now);
    _session.World().Step();
    ++_frames;
}

void ControllerPlayer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool ControllerPlayer::WaitUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void ControllerPlayer::MoveTipTo(Vector3 world, int frames) {
    const Vector3 from = _now.tip;
    for (int i = 1; i <= frames; ++i) {
        _now.tip = Vector3::Lerp(from, world, static_cast<float>(i) / static_cast<float>(frames));
        Step();
    }
}

void ControllerPlayer::NudgeTipTowards(Vector3 world, float metres) {
    _now.tip = Vector3::MoveTowards(_now.tip, world, metres);
    Step();
}

void ControllerPlayer::Press(const HoverButton& button) {
    const ButtonPushLine line = ButtonPushLine::Of(button);
    MoveTipTo(line.off, APPROACH_FRAMES);
    MoveTipTo(line.down, PUSH_FRAMES);
    Wait(HOLD_DOWN_FRAMES);
    MoveTipTo(line.off, PUSH_FRAMES);
}

void ControllerPlayer::PressStartButton() {
    _now.startButton = true;
    Wait(THUMB_PRESS_FRAMES);
    _now.startButton = false;
    Wait(THUMB_PRESS_FRAMES);
}

void ControllerPlayer::Grab(const Transform& handle) {
    MoveTipTo(handle.Position(), APPROACH_FRAMES);
    for (int i = 1; i <= HAND_CLOSING_FRAMES; ++i) {
        _now.grip = static_cast<float>(i) / HAND_CLOSING_FRAMES;
        Step();
    }
}

void ControllerPlayer::LetGo() {
    for (int i = HAND_CLOSING_FRAMES - 1; i >= 0; --i) {
        _now.grip = static_cast<float>(i) / HAND_CLOSING_FRAMES;
        Step();
    }
}

void ControllerPlayer::Drag(const Transform& handle, Vector3 by, int frames) {
    Grab(handle);
    MoveTipTo(_now.tip + by, frames);
    LetGo();
}

}  // namespace ballpoint
