/*
 * Drives simulated tracked hands from a fingertip position and a pinch strength.
 * OnSimulatedBackend switches the runtime to hands and parks the left one, then returns a function
 * that places the right hand anew for every frame it is given.
 */
#include "tests/integration/TrackedHandPlayer.h"

#include "engine/math/Quaternion.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/SimulatedBackend.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

namespace {

// The hand posed for the pinch, with its index tip at `tip`.
void PlaceHand(TrackedHandState& hand, Handedness side, Vector3 tip, Quaternion rotation, float pinch) {
    HandSkeletonPoser::Pose(hand, side, HandPose{{}, pinch});
    hand.tracked = true;
    hand.handScale = 1;
    hand.rootRotation = rotation;
    // Solves tip = root + rotation * offset for the root. The pose has to be set first, because
    // the offset is read from the posed hand.
    hand.rootPosition = tip - rotation * HandSkeletonPoser::BoneInHandSpace(hand, HandBone::INDEX_TIP);
    hand.fingerConfidence.fill(TrackingConfidence::High);
    hand.fingerPinchStrength = {};
    hand.fingerPinching = {};
    hand.fingerPinchStrength[static_cast<int>(HandFinger::Index)] = pinch;
    // The comparison is strict: a strength of 3/6 is not yet a pinch, while 4/6 is.
    hand.fingerPinching[static_cast<int>(HandFinger::Index)] = pinch > 0.5f;
}

}  // namespace

TrackedHandPlayer::Apply TrackedHandPlayer::OnSimulatedBackend(SimulatedBackend& backend) {
    ConnectScriptedHeadset(backend);
    HeadsetRuntimeState& runtime = backend.State().runtime;
    runtime.activeController = RuntimeController::Hands;
    runtime.handTrackingEnabled = true;
    const Quaternion right = Quaternion::Euler(HAND_EULER);
    // Negating y and z mirrors the right hand's rotation across the body's left-right axis.
    const Quaternion left = Quaternion::Euler(HAND_EULER.x, -HAND_EULER.y, -HAND_EULER.z);
    PlaceHand(backend.Hand(Handedness::Left), Handedness::Left, LEFT_HAND_AWAY, left, 0);
    // The backend is captured by reference and must outlive the returned function.
    return [&backend, right](const TrackedHandFrame& frame) {
        PlaceHand(backend.Hand(Handedness::Right), Handedness::Right, frame.tip, right, frame.pinch);
    };
}

}  // namespace ballpoint
