/*
 * Builds a fixed walk through Freemode as a list of stick states, one per frame, and feeds them to
 * simulated controllers. The constructor lays out the whole timeline and notes the frames that the
 * replay test checks; Apply then sets the devices for one frame. Head and hands never move, so the
 * sticks do everything.
 */
#include "tests/integration/FreemodeScript.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

namespace {

constexpr int SECOND = 72;
const Vector2 FORWARD{0, 1};
const Vector2 RIGHT{1, 0};
const Vector2 LEFT{-1, 0};
const Vector3 HEAD{0, 1.5f, 0};
const Vector3 LEFT_HAND{-0.2f, 1.2f, 0.3f};
const Vector3 RIGHT_HAND{0.25f, 1.1f, 0.2f};

}  // namespace

FreemodeScript::FreemodeScript() {
    // The view clears a second after the load.
    Hold(SECOND + SECOND / 2);
    // Pushing the stick forward aims the teleport arc, and letting it go makes the jump.
    Hold(SECOND / 2, FORWARD);
    _validArc = FrameCount() - 1;
    // Let go: the view covers at 10 levels a second, so it is about half covered four frames on.
    _dimmed = FrameCount() + 4;
    Hold(SECOND);
    SetMark(Mark::FirstTeleportLanded);

    // A short push turns the player once; the centred stick after it separates the turn from the
    // next input.
    Hold(SECOND / 4, {}, false, RIGHT);
    Hold(SECOND / 4);
    Hold(SECOND / 2, FORWARD);
    _invalidArc = FrameCount() - 1;
    Hold(SECOND);
    SetMark(Mark::RefusedAim);

    Hold(SECOND / 4, {}, false, LEFT);
    Hold(SECOND / 4);
    SetMark(Mark::TurnedBack);

    // A click of the left stick switches to smooth locomotion, so the same forward push now walks;
    // the second click further down switches back.
    Hold(SECOND / 8, {}, true);
    Hold(SECOND / 4);
    Hold(2 * SECOND, FORWARD);
    Hold(SECOND / 4);
    SetMark(Mark::Walked);

    Hold(SECOND / 8, {}, true);
    Hold(SECOND / 4);
    Hold(SECOND / 2, FORWARD);
    Hold(SECOND);
    SetMark(Mark::OnPlatform);
}

void FreemodeScript::Hold(int frames, Vector2 leftStick, bool leftClick, Vector2 rightStick) {
    for (int i = 0; i < frames; ++i) _frames.push_back({leftStick, leftClick, rightStick});
}

void FreemodeScript::Apply(SimulatedBackend& backend, int frame) {
    // The devices are added on frame 0 and their ids kept for later calls, so playback has to
    // begin there.
    if (frame == 0) {
        const std::uint32_t head = ConnectScriptedHeadset(backend);
        backend.Device(head).Set(XRUsage::DevicePosition, HEAD);
        // Looking a little down, at the ground ahead.
        backend.Device(head).Set(XRUsage::DeviceRotation, Quaternion::Euler(20, 0, 0));
        _left = backend.AddController(Handedness::Left, "Oculus Touch Controller - Left", "Oculus");
        backend.Device(_left).Set(XRUsage::DevicePosition, LEFT_HAND);
        _right = backend.AddController(Handedness::Right, "Oculus Touch Controller - Right", "Oculus");
        backend.Device(_right).Set(XRUsage::DevicePosition, RIGHT_HAND);
    }
    // Frames past the end repeat the last one, in which both sticks are centred.
    const Frame& step = _frames[static_cast<std::size_t>(frame < FrameCount() ? frame : FrameCount() - 1)];
    XRDeviceState& left = backend.Device(_left);
    left.Set(XRUsage::Primary2DAxis, step.leftStick);
    left.Set(XRUsage::Primary2DAxisClick, step.leftClick);
    backend.Device(_right).Set(XRUsage::Primary2DAxis, step.rightStick);
}

}  // namespace ballpoint
