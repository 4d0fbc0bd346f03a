#include "handtracking/FingersPose.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const AssetRegistration<FingersPose> REGISTRATION("FingersPose");
const EnumRegistration<FingerHand> HAND_NAMES("FingerHand", {{"Right", FingerHand::Right}, {"Left", FingerHand::Left}});
}  // namespace

std::vector<Finger> FingersPose::DefaultFingers() {
    return {Finger("Thumb"), Finger("Index"), Finger("Middle"), Finger("Ring"), Finger("Pinky")};
}

void FingersPose::Describe(Describer<FingersPose>& describer) {
    describer.Field("hand", &FingersPose::hand).Field("fingers", &FingersPose::fingers);
}

}  // namespace ballpoint
