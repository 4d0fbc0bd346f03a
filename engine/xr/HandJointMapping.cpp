/*
 * Rewrites one frame of joint poses, all given in the tracking space, as a skeleton whose bones
 * are posed relative to their parents. The BONES table decides which joint poses a bone, which
 * bone it hangs on and whether a capsule runs along it, and Apply walks that table once.
 * PinchFromJoints stands apart and needs only the fingertips, so a caller with pinch values from
 * elsewhere can leave it out. Neither keeps anything between calls.
 */
#include "engine/xr/HandJointMapping.h"

#include <algorithm>

#include "engine/xr/HandBone.h"

namespace ballpoint {

namespace {

// Joint numbers of the hand-tracking extension.
enum Joint {
    // The values are indexes into HandJoints, counted from PALM at 0, so their order is fixed.
    // Each finger's joints are consecutive, which the range loop in Apply relies on.
    PALM, WRIST,
    THUMB_METACARPAL, THUMB_PROXIMAL, THUMB_DISTAL, THUMB_TIP,
    INDEX_METACARPAL, INDEX_PROXIMAL, INDEX_INTERMEDIATE, INDEX_DISTAL, INDEX_TIP,
    MIDDLE_METACARPAL, MIDDLE_PROXIMAL, MIDDLE_INTERMEDIATE, MIDDLE_DISTAL, MIDDLE_TIP,
    RING_METACARPAL, RING_PROXIMAL, RING_INTERMEDIATE, RING_DISTAL, RING_TIP,
    LITTLE_METACARPAL, LITTLE_PROXIMAL, LITTLE_INTERMEDIATE, LITTLE_DISTAL, LITTLE_TIP,
};

// In BONES a row's number must equal its bone id, because Apply uses a parent's id directly as an
// index into the table.
struct BoneSource {
    int bone;
    int parent;  // -1: the root
    int joint;
    int childJoint;  // the capsule runs to it; -1: no capsule
};

// In parent-before-child order.
constexpr BoneSource BONES[HandBone::COUNT] = {
    {HandBone::WRIST_ROOT, -1, WRIST, -1},
    {HandBone::FOREARM_STUB, HandBone::WRIST_ROOT, WRIST, -1},
    {HandBone::THUMB_0, HandBone::WRIST_ROOT, WRIST, -1},
    {HandBone::THUMB_1, HandBone::THUMB_0, THUMB_METACARPAL, THUMB_PROXIMAL},
    {HandBone::THUMB_2, HandBone::THUMB_1, THUMB_PROXIMAL, THUMB_DISTAL},
    {HandBone::THUMB_3, HandBone::THUMB_2, THUMB_DISTAL, THUMB_TIP},
    {HandBone::INDEX_1, HandBone::WRIST_ROOT, INDEX_PROXIMAL, INDEX_INTERMEDIATE},
    {HandBone::INDEX_2, HandBone::INDEX_1, INDEX_INTERMEDIATE, INDEX_DISTAL},
    {HandBone::INDEX_3, HandBone::INDEX_2, INDEX_DISTAL, INDEX_TIP},
    {HandBone::MIDDLE_1, HandBone::WRIST_ROOT, MIDDLE_PROXIMAL, MIDDLE_INTERMEDIATE},
    {HandBone::MIDDLE_2, HandBone::MIDDLE_1, MIDDLE_INTERMEDIATE, MIDDLE_DISTAL},
    {HandBone::MIDDLE_3, HandBone::MIDDLE_2, MIDDLE_DISTAL, MIDDLE_TIP},
    {HandBone::RING_1, HandBone::WRIST_ROOT, RING_PROXIMAL, RING_INTERMEDIATE},
    {HandBone::RING_2, HandBone::RING_1, RING_INTERMEDIATE, RING_DISTAL},
    {HandBone::RING_3, HandBone::RING_2, RING_DISTAL, RING_TIP},
    {HandBone::PINKY_0, HandBone::WRIST_ROOT, LITTLE_METACARPAL, LITTLE_PROXIMAL},
    {HandBone::PINKY_1, HandBone::PINKY_0, LITTLE_PROXIMAL, LITTLE_INTERMEDIATE},
    {HandBone::PINKY_2, HandBone::PINKY_1, LITTLE_INTERMEDIATE, LITTLE_DISTAL},
    {HandBone::PINKY_3, HandBone::PINKY_2, LITTLE_DISTAL, LITTLE_TIP},
    {HandBone::THUMB_TIP, HandBone::THUMB_3, THUMB_TIP, -1},
    {HandBone::INDEX_TIP, HandBone::INDEX_3, INDEX_TIP, -1},
    {HandBone::MIDDLE_TIP, HandBone::MIDDLE_3, MIDDLE_TIP, -1},
    {HandBone::RING_TIP, HandBone::RING_3, RING_TIP, -1},
    {HandBone::PINKY_TIP, HandBone::PINKY_3, LITTLE_TIP, -1},
};

// First and last joint of each finger, both included, from thumb to little finger. The metacarpals
// without a bone count here too.
constexpr int FINGER_JOINTS[HAND_FINGER_COUNT][2] = {
    {THUMB_METACARPAL, THUMB_TIP},
    {INDEX_METACARPAL, INDEX_TIP},
    {MIDDLE_METACARPAL, MIDDLE_TIP},
    {RING_METACARPAL, RING_TIP},
    {LITTLE_METACARPAL, LITTLE_TIP},
};

constexpr int TIPS[HAND_FINGER_COUNT] = {THUMB_TIP, INDEX_TIP, MIDDLE_TIP, RING_TIP, LITTLE_TIP};

// The length from the wrist to the middle finger's first knuckle on a hand of scale 1.
constexpr float REFERENCE_PALM_LENGTH = 0.095f;

}  // namespace

void HandJointMapping::Apply(const HandJoints& joints, TrackedHandState& hand) {
    const HandJoint& wrist = joints[WRIST];
    hand.rootPosition = wrist.position;
    hand.rootRotation = wrist.rotation;
    // A palm of 0.1045 gives a scale of 1.1. If wrist and knuckle coincide, the scale falls back
    // to 1, so the hand does not shrink to nothing.
    const float palm = (joints[MIDDLE_PROXIMAL].position - wrist.position).Magnitude();
    hand.handScale = palm > 0 ? palm / REFERENCE_PALM_LENGTH : 1.0f;

    // The loop overwrites every bone slot, so resizing is enough; capsules are appended and must
    // start from an empty list.
    hand.bones.resize(HandBone::COUNT);
    hand.capsules.clear();
    for (int b = 0; b < HandBone::COUNT; ++b) {
        const BoneSource& source = BONES[b];
        const HandJoint& joint = joints[source.joint];
        // Relative to the parent's joint; the root bone sits on the hand's own pose.
        const HandJoint& parent = source.parent < 0 ? wrist : joints[BONES[source.parent].joint];
        // Undoing the parent joint's rotation expresses the offset in the parent's own axes. Bones
        // that share their parent's joint, as FOREARM_STUB and THUMB_0 share WRIST, get a zero
        // offset and no turn.
        const Quaternion toParent = Quaternion::Inverse(parent.rotation);
        HandBonePose& bone = hand.bones[b];
        bone.id = source.bone;
        bone.parentId = source.parent;
        bone.localPosition = toParent * (joint.position - parent.position);
        bone.localRotation = toParent * joint.rotation;
        if (source.childJoint >= 0) {
            const HandJoint& child = joints[source.childJoint];
            HandCapsuleShape capsule;
            capsule.boneId = source.bone;
            capsule.radius = joint.radius;
            capsule.start = Vector3::Zero();
            capsule.end = Quaternion::Inverse(joint.rotation) * (child.position - joint.position);
            hand.capsules.push_back(capsule);
        }
    }
    for (int f = 0; f < HAND_FINGER_COUNT; ++f) {
        // Starting from the wrist means that losing it lowers all five fingers, since their bones
        // hang on it.
        bool tracked = wrist.tracked;
        for (int j = FINGER_JOINTS[f][0]; j <= FINGER_JOINTS[f][1]; ++j) tracked = tracked && joints[j].tracked;
        hand.fingerConfidence[f] = tracked ? TrackingConfidence::High : TrackingConfidence::Low;
    }
}

void HandJointMapping::PinchFromJoints(const HandJoints& joints, TrackedHandState& hand) {
    const HandJoint& thumb = joints[THUMB_TIP];
    // The thumb is the partner in each pinch, so its own slot stays at zero.
    hand.fingerPinchStrength[0] = 0;
    hand.fingerPinching[0] = false;
    for (int f = 1; f < HAND_FINGER_COUNT; ++f) {
        const HandJoint& tip = joints[TIPS[f]];
        // The gap is between the tips' surfaces: centres 0.036 apart with radii of 0.008 leave
        // 0.02, a strength of 0.5. Overlapping tips would give a negative gap and are held at 0.
        // Pinching begins at a gap of about 0.004.
        const float gap = std::max(0.0f, (tip.position - thumb.position).Magnitude() - tip.radius - thumb.radius);
        const float strength = std::clamp(1.0f - gap / PINCH_OPEN_GAP, 0.0f, 1.0f);
        hand.fingerPinchStrength[f] = strength;
        hand.fingerPinching[f] = strength >= PINCHING_STRENGTH;
    }
}

}  // namespace ballpoint
