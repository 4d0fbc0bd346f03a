/*
 * Answers questions about one hand by looking up the runtime's state for `handedness` on each
 * call, so the component caches nothing. Finger queries check `tracked` first and give a neutral
 * value when it is false.
 */
#include "engine/xr/TrackedHand.h"

#include "engine/content/Registration.h"
#include "engine/xr/HeadsetRuntime.h"

namespace ballpoint {

namespace {

const ComponentRegistration<TrackedHand> REGISTRATION("TrackedHand");

// The enumerators run from 0 (Thumb) to 4 (Pinky), which are exactly the slots of the
// HAND_FINGER_COUNT arrays.
int Index(HandFinger finger) { return static_cast<int>(finger); }

}  // namespace

void TrackedHand::Describe(Describer<TrackedHand>& describer) { describer.Field("handedness", &TrackedHand::handedness); }

bool TrackedHand::IsTracked() const { return HeadsetRuntime::GetHand(handedness).tracked; }

TrackingConfidence TrackedHand::GetFingerConfidence(HandFinger finger) const {
    const TrackedHandState& hand = HeadsetRuntime::GetHand(handedness);
    // The per-finger arrays may still hold values while the hand is untracked, so `tracked`
    // decides whether they count.
    return hand.tracked ? hand.fingerConfidence[Index(finger)] : TrackingConfidence::Low;
}

bool TrackedHand::GetFingerIsPinching(HandFinger finger) const {
    const TrackedHandState& hand = HeadsetRuntime::GetHand(handedness);
    return hand.tracked && hand.fingerPinching[Index(finger)];
}

float TrackedHand::GetFingerPinchStrength(HandFinger finger) const {
    const TrackedHandState& hand = HeadsetRuntime::GetHand(handedness);
    return hand.tracked ? hand.fingerPinchStrength[Index(finger)] : 0.0f;
}

// Not gated by `tracked`, unlike the finger queries, so the stored scale stays readable after
// tracking is lost.
float TrackedHand::HandScale() const { return HeadsetRuntime::GetHand(handedness).handScale; }

}  // namespace ballpoint
