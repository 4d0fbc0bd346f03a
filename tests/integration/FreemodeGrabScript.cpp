#include "tests/integration/FreemodeGrabScript.h"

#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "tests/integration/ControllerPlayer.h"

namespace ballpoint {

namespace {

constexpr int SECOND = 72;
const Vector3 REST{-0.15f, 1.15f, 0.3f};
const Vector3 LEFT_HAND_AWAY{0.6f, 1.0f, -0.3f};
const Vector3 STROKE_FROM{-0.15f, 1.0f, 0.4f};
const Vector3 STROKE_TO{-0.15f, 1.0f, 0.55f};

}  // namespace

FreemodeGrabScript::FreemodeGrabScript() : _path(REST) {
    Hold(SECOND, 0, 0);
    // The stroke: the fingertip runs from 0.40 to 0.55 along z.
    MoveTo(STROKE_FROM, 30, 0, 0);
    Hold(3, 1, 0);
    MoveTo(STROKE_TO, 40, 1, 0);
    Hold(3, 0, 0);
    MoveTo(STROKE_TO + Vector3{0, 0.12f, 0}, 20, 0, 0);

    // One of its pieces: down onto it, close the hand, carry it, open the hand.
    MoveTo(PIECE_AT + Vector3{0, 0.12f, 0}, 20, 0, 0);
    MoveTo(PIECE_AT, 20, 0, 0);
    Hold(5, 0, 1);
    MoveTo(PIECE_TO, 40, 0, 1);
    Hold(10, 0, 1);
    _pieceRelease = FrameCount();
    Hold(5, 0, 0);
    MoveTo(PIECE_TO + Vector3{0, 0.1f, -0.1f}, 20, 0, 0);

    // The ball: over it, down, close the hand, lift and draw back.
    MoveTo(BALL_AT + Vector3{0, 0.15f, 0}, 50, 0, 0);
    MoveTo(BALL_AT, 20, 0, 0);
    Hold(5, 0, 1);
    MoveTo(BALL_AT + Vector3{0, 0.2f, -0.1f}, 30, 0, 1);
    Hold(10, 0, 1);
    // The flick: forward and up, faster every frame, let go while still moving.
    Vector3 speed{0, 0, 0};
    const Vector3 push{0, 0.0006f, 0.0012f};
    for (int i = 0; i < 12; ++i) {
        speed += push;
        _path.Add(_path.At() + speed, {0, i < 11 ? 1.0f : 0.0f});
    }
    _throw = FrameCount() - 1;
    Hold(3 * SECOND, 0, 0);
}

void FreemodeGrabScript::Apply(SimulatedBackend& backend, int frame) {
    if (frame == 0) _right = ConnectScriptedDevices(backend, LEFT_HAND_AWAY);
    const auto& step = _path[frame];
    XRDeviceState& right = backend.Device(_right);
    // The path is the fingertip's, where the hand also takes hold.
    right.Set(XRUsage::DevicePosition, step.at - ControllerPlayer::TIP_ON_CONTROLLER);
    right.Set(XRUsage::Trigger, step.input.trigger);
    right.Set(XRUsage::Grip, step.input.grip);
}

}  // namespace ballpoint
