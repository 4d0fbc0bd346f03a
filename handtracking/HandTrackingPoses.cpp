// The finger measuring and pose matching of HandTrackingSystem.
#include <optional>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

namespace {

// Same order as Finger::NAMES and the rows of MEASURED_BONES: one index i stands for the same
// finger in all three, so they must be reordered together.
constexpr HandFinger FINGERS[HAND_FINGER_COUNT] = {HandFinger::Thumb, HandFinger::Index, HandFinger::Middle,
                                                   HandFinger::Ring, HandFinger::Pinky};
static_assert(Finger::NAMES.size() == HAND_FINGER_COUNT);

// Per finger, its joints numbered 2 and 3 in the runtime's per-finger count, then its tip.
constexpr int MEASURED_BONES[HAND_FINGER_COUNT][Finger::MAXIMUM_BONES] = {
    {HandBone::THUMB_2, HandBone::THUMB_3, HandBone::THUMB_TIP},
    {HandBone::INDEX_2, HandBone::INDEX_3, HandBone::INDEX_TIP},
    {HandBone::MIDDLE_2, HandBone::MIDDLE_3, HandBone::MIDDLE_TIP},
    {HandBone::RING_2, HandBone::RING_3, HandBone::RING_TIP},
    {HandBone::PINKY_2, HandBone::PINKY_3, HandBone::PINKY_TIP},
};

// An exact, case-sensitive match: "Index" is found, "index" gives nullopt, and CheckPose then
// rejects the whole pose.
std::optional<HandFinger> FingerNamed(const std::string& name) {
    for (int i = 0; i < HAND_FINGER_COUNT; ++i) {
        if (name == Finger::NAMES[i]) return FINGERS[i];
    }
    return std::nullopt;
}

}  // namespace

HandTrackingSystem::FingerMeasures& HandTrackingSystem::Measures(FingerHand hand, HandFinger finger) {
    // The const overload holds the only switch. Casting its result back is allowed because this
    // overload runs on a non-const object.
    return const_cast<FingerMeasures&>(static_cast<const HandTrackingSystem&>(*this).Measures(hand, finger));
}

const HandTrackingSystem::FingerMeasures& HandTrackingSystem::Measures(FingerHand hand, HandFinger finger) const {
    const bool left = hand == FingerHand::Left;
    switch (finger) {
        case HandFinger::Thumb: return left ? lHandThumb : rHandThumb;
        case HandFinger::Index: return left ? lHandIndex : rHandIndex;
        case HandFinger::Middle: return left ? lHandMiddle : rHandMiddle;
        case HandFinger::Ring: return left ? lHandRing : rHandRing;
        // Leaves the switch for the return below, which also gives a value outside the enumerators
        // a valid reference.
        case HandFinger::Pinky: break;
    }
    return left ? lHandPinky : rHandPinky;
}

void HandTrackingSystem::UpdateBonesTracking() {
    if (const HandSkeleton* left = leftSkele.Get(); left && !left->Bones().empty()) {
        const TrackedHand* hand = LeftHand.Get();
        if (!MeasureHand(*left, hand ? hand->HandScale() : 1.0f, FingerHand::Left)) return;
    }
    if (const HandSkeleton* right = rightSkele.Get(); right && !right->Bones().empty()) {
        const TrackedHand* hand = RightHand.Get();
        MeasureHand(*right, hand ? hand->HandScale() : 1.0f, FingerHand::Right);
    }
}

// Fills the hand's measures with distances from the wrist, which stay the same when the whole hand
// moves or turns. Returns false, with the measures untouched, when the skeleton has no wrist bone.
bool HandTrackingSystem::MeasureHand(const HandSkeleton& skeleton, float scale, FingerHand hand) {
    const Transform* wrist = skeleton.Bone(HandBone::WRIST_ROOT);
    if (!wrist) return false;
    const Vector3 wristPosition = wrist->Position();
    for (int finger = 0; finger < HAND_FINGER_COUNT; ++finger) {
        FingerMeasures& measures = Measures(hand, FINGERS[finger]);
        for (std::size_t k = 0; k < Finger::MAXIMUM_BONES; ++k) {
            // A joint the skeleton lacks keeps its earlier measure.
            if (const Transform* bone = skeleton.Bone(MEASURED_BONES[finger][k])) {
                // A joint 0.10 from the wrist on a hand of scale 1.2 is stored as 0.12; poses hold
                // these scaled values.
                measures[k] = Vector3::Distance(bone->Position(), wristPosition) * scale;
            }
        }
    }
    return true;
}

// True when each tracked finger matches the measures last taken by UpdateBonesTracking. A pose
// with no tracked finger therefore matches, while a null pose does not.
bool HandTrackingSystem::CheckPose(const FingersPose* fingerPose) const {
    if (!fingerPose) return false;
    const FingerHand hand = fingerPose->hand == FingerHand::Left ? FingerHand::Left : FingerHand::Right;
    const TrackedHand* tracked = (hand == FingerHand::Left ? LeftHand : RightHand).Get();
    for (const Finger& finger : fingerPose->fingers) {
        if (!finger.tracked) continue;
        const std::optional<HandFinger> which = FingerNamed(finger.name);
        if (!which) return false;
        const FingerMeasures& measures = Measures(hand, *which);
        for (std::size_t j = 0; j < finger.bones.size(); ++j) {
            // Asked per measure, so a finger with an empty bones list constrains nothing. Anything
            // below high confidence fails the pose rather than matching against doubtful joints.
            if (!tracked || tracked->GetFingerConfidence(*which) != TrackingConfidence::High) return false;
            // A pose made in code may hold more values than there are measures: those cannot match.
            if (j >= measures.size()) return false;
            const float s = finger.bones[j];
            const float m = measures[j];
            // Both bounds are exclusive: with s = 0.10 and a tolerance of 0.02, 0.11 matches and
            // 0.13 does not, and a tolerance of zero matches nothing. The negated form also
            // rejects NaN.
            if (!(s - boneTrackingTolerance < m && m < s + boneTrackingTolerance)) return false;
        }
    }
    return true;
}

// Makes a pose from the measures as they now stand, without measuring again. All five fingers stay
// tracked, as in a new pose, so matching it needs high confidence in each.
std::shared_ptr<FingersPose> HandTrackingSystem::CatchPose(bool rightHand) {
    auto caught = std::make_shared<FingersPose>();
    caught->hand = rightHand ? FingerHand::Right : FingerHand::Left;
    for (int finger = 0; finger < HAND_FINGER_COUNT; ++finger) {
        const FingerMeasures& measures = Measures(caught->hand, FINGERS[finger]);
        caught->fingers[static_cast<std::size_t>(finger)].bones.assign(measures.begin(), measures.end());
    }
    // Each catch replaces the pose held here before.
    pose = caught;
    return caught;
}

}  // namespace ballpoint
