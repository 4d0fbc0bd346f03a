/*
 * Makes a hand out of a fixed rest table and a handful of curl values. Pose writes each bone
 * relative to its parent, and BoneInHandSpace joins those local poses up the parent chain to find
 * where a bone ends up. The table describes a right hand, and a left one comes from flipping signs
 * while writing. The hand's root pose is not touched, so it has to come from the caller.
 */
#include "engine/xr/HandSkeletonPoser.h"

#include "engine/math/Mathf.h"
#include "engine/xr/HandBone.h"

namespace ballpoint {

namespace {

// The position is the bone's offset at any curl, since curling only rotates joints. Bones with
// joint false, such as the tips, keep the default local rotation.
struct BoneRest {
    int id;
    int parentId;
    Vector3 position;  // in the parent's space, right hand
    int finger;        // HandFinger, or -1 for the wrist and the forearm
    bool joint;        // turns with the finger's curl
};

// Thumb on the -x side of a palm-down right hand.
constexpr BoneRest REST[HandBone::COUNT] = {
    {HandBone::WRIST_ROOT, -1, {0, 0, 0}, -1, false},
    {HandBone::FOREARM_STUB, HandBone::WRIST_ROOT, {0, 0, -0.05f}, -1, false},
    {HandBone::THUMB_0, HandBone::WRIST_ROOT, {-0.02f, -0.01f, 0.02f}, 0, false},
    {HandBone::THUMB_1, HandBone::THUMB_0, {-0.015f, 0, 0.03f}, 0, true},
    {HandBone::THUMB_2, HandBone::THUMB_1, {0, 0, 0.035f}, 0, true},
    {HandBone::THUMB_3, HandBone::THUMB_2, {0, 0, 0.03f}, 0, true},
    {HandBone::INDEX_1, HandBone::WRIST_ROOT, {-0.03f, 0, 0.09f}, 1, true},
    {HandBone::INDEX_2, HandBone::INDEX_1, {0, 0, 0.04f}, 1, true},
    {HandBone::INDEX_3, HandBone::INDEX_2, {0, 0, 0.025f}, 1, true},
    {HandBone::MIDDLE_1, HandBone::WRIST_ROOT, {-0.01f, 0, 0.095f}, 2, true},
    {HandBone::MIDDLE_2, HandBone::MIDDLE_1, {0, 0, 0.045f}, 2, true},
    {HandBone::MIDDLE_3, HandBone::MIDDLE_2, {0, 0, 0.028f}, 2, true},
    {HandBone::RING_1, HandBone::WRIST_ROOT, {0.01f, 0, 0.09f}, 3, true},
    {HandBone::RING_2, HandBone::RING_1, {0, 0, 0.04f}, 3, true},
    {HandBone::RING_3, HandBone::RING_2, {0, 0, 0.026f}, 3, true},
    {HandBone::PINKY_0, HandBone::WRIST_ROOT, {0.025f, 0, 0.04f}, 4, false},
    {HandBone::PINKY_1, HandBone::PINKY_0, {0.005f, 0, 0.04f}, 4, true},
    {HandBone::PINKY_2, HandBone::PINKY_1, {0, 0, 0.03f}, 4, true},
    {HandBone::PINKY_3, HandBone::PINKY_2, {0, 0, 0.02f}, 4, true},
    {HandBone::THUMB_TIP, HandBone::THUMB_3, {0, 0, 0.025f}, 0, false},
    {HandBone::INDEX_TIP, HandBone::INDEX_3, {0, 0, 0.02f}, 1, false},
    {HandBone::MIDDLE_TIP, HandBone::MIDDLE_3, {0, 0, 0.022f}, 2, false},
    {HandBone::RING_TIP, HandBone::RING_3, {0, 0, 0.02f}, 3, false},
    {HandBone::PINKY_TIP, HandBone::PINKY_3, {0, 0, 0.018f}, 4, false},
};

}  // namespace

void HandSkeletonPoser::Pose(TrackedHandState& hand, Handedness handedness, const HandPose& pose) {
    const float mirror = handedness == Handedness::Left ? -1.0f : 1.0f;
    // A pinch bends the index toward the thumb and swings the thumb in under it.
    const float indexCurl = Mathf::Clamp01(Mathf::Max(pose.curl[1], pose.pinch * 0.45f));
    // The larger of the two wins, so a pinch never opens a finger that is already curled further:
    // with a full pinch, a thumb curl of 0.2 becomes 0.6 while 0.8 stays 0.8.
    const float thumbCurl = Mathf::Clamp01(Mathf::Max(pose.curl[0], pose.pinch * 0.6f));
    hand.bones.clear();
    hand.capsules.clear();
    for (const BoneRest& rest : REST) {
        HandBonePose bone;
        bone.id = rest.id;
        bone.parentId = rest.parentId;
        bone.localPosition = {rest.position.x * mirror, rest.position.y, rest.position.z};
        if (rest.joint) {
            float curl = pose.curl[rest.finger];
            if (rest.finger == 1) curl = indexCurl;
            if (rest.finger == 0) curl = thumbCurl;
            // A curl of 0.5 turns each joint by 35 degrees. Turns add up along the chain, so a
            // finger's three joints at full curl bring its last bone round by 210 degrees.
            const float degrees = Mathf::Clamp01(curl) * MAX_JOINT_CURL_DEGREES;
            // The thumb folds across the palm, the fingers down toward it.
            const Vector3 axis = rest.finger == 0 ? Vector3{0, mirror, 0.5f * mirror} : Vector3::Right();
            // Mirroring in x reverses the y and z parts of a rotation axis but not its x part.
            // That is why the thumb's axis carries the mirror sign and the fingers' axis is the
            // same for both hands.
            bone.localRotation = Quaternion::AngleAxis(degrees, axis);
        }
        hand.bones.push_back(bone);
    }
    // Each turning bone has exactly one child in REST, so this gives one capsule per turning bone,
    // 15 in all. PINKY_0 does not turn and gets none.
    for (const BoneRest& rest : REST) {
        if (!rest.joint) continue;
        for (const BoneRest& child : REST) {
            if (child.parentId != rest.id) continue;
            hand.capsules.push_back(
                {rest.id, FINGER_RADIUS, Vector3::Zero(), {child.position.x * mirror, child.position.y, child.position.z}});
        }
    }
}

Vector3 HandSkeletonPoser::BoneInHandSpace(const TrackedHandState& hand, int boneId) {
    const auto find = [&hand](int id) -> const HandBonePose* {
        for (const HandBonePose& bone : hand.bones) {
            if (bone.id == id) return &bone;
        }
        return nullptr;
    };
    const HandBonePose* bone = find(boneId);
    if (!bone) return Vector3::Zero();
    Vector3 position = bone->localPosition;
    // Up the chain of parents; a broken chain (a loop) cannot be longer than the bone list.
    for (std::size_t step = 0; step < hand.bones.size() && bone->parentId >= 0; ++step) {
        bone = find(bone->parentId);
        // A parent id that the hand lacks ends the walk, and the position reached so far is
        // returned.
        if (!bone) break;
        // Position is in the frame of the bone just found; turning it by that bone and adding the
        // bone's offset moves it one frame up. For a straight index finger, the tip's z is 0.02 +
        // 0.025 + 0.04 + 0.09 = 0.175.
        position = bone->localRotation.Normalized() * position + bone->localPosition;
    }
    return position;
}

}  // namespace ballpoint
