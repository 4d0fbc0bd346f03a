#include "tests/integration/TrackedHandPlayer.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/SimulatedBackend.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

namespace {

// As ControllerPlayer's finger goes near a button, and its hand closes.
constexpr int APPROACH_FRAMES = 40;
constexpr int PUSH_FRAMES = 15;
constexpr int HOLD_DOWN_FRAMES = 20;
constexpr int PINCH_CLOSING_FRAMES = 6;

// The hand posed for the pinch, with its index tip at `tip`.
void PlaceHand(TrackedHandState& hand, Handedness side, Vector3 tip, Quaternion rotation, float pinch) {
    HandSkeletonPoser::Pose(hand, side, HandPose{{}, pinch});
    hand.tracked = true;
    hand.handScale = 1;
    hand.rootRotation = rotation;
    hand.rootPosition = tip - rotation * HandSkeletonPoser::BoneInHandSpace(hand, HandBone::INDEX_TIP);
    hand.fingerConfidence.fill(TrackingConfidence::High);
    hand.fingerPinchStrength = {};
    hand.fingerPinching = {};
    hand.fingerPinchStrength[static_cast<int>(HandFinger::Index)] = pinch;
    hand.fingerPinching[static_cast<int>(HandFinger::Index)] = pinch > 0.5f;
}

}  // namespace

TrackedHandPlayer::TrackedHandPlayer(LevelSession& session, Apply apply) : _session(session), _apply(std::move(apply)) {
    _now.tip = REST;
}

TrackedHandPlayer::Apply TrackedHandPlayer::OnSimulatedBackend(SimulatedBackend& backend) {
    ConnectScriptedHeadset(backend);
    HeadsetRuntimeState& runtime = backend.State().runtime;
    runtime.activeController = RuntimeController::Hands;
    runtime.handTrackingEnabled = true;
    const Quaternion right = Quaternion::Euler(HAND_EULER);
    const Quaternion left = Quaternion::Euler(HAND_EULER.x, -HAND_EULER.y, -HAND_EULER.z);
    PlaceHand(backend.Hand(Handedness::Left), Handedness::Left, LEFT_HAND_AWAY, left, 0);
    return [&backend, right](const TrackedHandFrame& frame) {
        PlaceHand(backend.Hand(Handedness::Right), Handedness::Right, frame.tip, right, frame.pinch);
    };
}

void TrackedHandPlayer::Step() {
    _apply(_now);
    _session.World().Step();
    ++_frames;
}

void TrackedHandPlayer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool TrackedHandPlayer::WaitUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void TrackedHandPlayer::MoveTipTo(Vector3 world, int frames) {
    const Vector3 from = _now.tip;
    for (int i = 1; i <= frames; ++i) {
        _now.tip = Vector3::Lerp(from, world, static_cast<float>(i) / static_cast<float>(frames));
        Step();
    }
}

void TrackedHandPlayer::NudgeTipTowards(Vector3 world, float metres) {
    _now.tip = Vector3::MoveTowards(_now.tip, world, metres);
    Step();
}

void TrackedHandPlayer::Press(const HoverButton& button) {
    const ButtonPushLine line = ButtonPushLine::Of(button);
    MoveTipTo(line.off, APPROACH_FRAMES);
    MoveTipTo(line.down, PUSH_FRAMES);
    Wait(HOLD_DOWN_FRAMES);
    MoveTipTo(line.off, PUSH_FRAMES);
}

void TrackedHandPlayer::Grab(const Transform& handle) {
    MoveTipTo(handle.Position(), APPROACH_FRAMES);
    for (int i = 1; i <= PINCH_CLOSING_FRAMES; ++i) {
        _now.pinch = static_cast<float>(i) / PINCH_CLOSING_FRAMES;
        Step();
    }
}

void TrackedHandPlayer::LetGo() {
    for (int i = PINCH_CLOSING_FRAMES - 1; i >= 0; --i) {
        _now.pinch = static_cast<float>(i) / PINCH_CLOSING_FRAMES;
        Step();
    }
}

void TrackedHandPlayer::Drag(const Transform& handle, Vector3 by, int frames) {
    Grab(handle);
    MoveTipTo(_now.tip + by, frames);
    LetGo();
}

}  // namespace ballpoint
