/*
 * Registers the pose asset and the text names of its hand values, and builds the default finger
 * list in the order of Finger::NAMES, which CatchPose relies on when it fills fingers by index.
 */
#include "handtracking/FingersPose.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const AssetRegistration<FingersPose> REGISTRATION("FingersPose");
const EnumRegistration<FingerHand> HAND_NAMES("FingerHand", {{"Right", FingerHand::Right}, {"Left", FingerHand::Left}});
}  // namespace

std::vector<Finger> FingersPose::DefaultFingers() {
    std::vector<Finger> fingers;
    for (std::string_view name : Finger::NAMES) fingers.emplace_back(std::string(name));
    return fingers;
}

void FingersPose::Describe(Describer<FingersPose>& describer) {
    describer.Field("hand", &FingersPose::hand).Field("fingers", &FingersPose::fingers);
}

}  // namespace ballpoint
