#pragma once

#include "engine/xr/HandPose.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// Writes a plausible hand skeleton (all 24 bones of HandBone.h, with capsules along the finger
// bones) into a tracked hand's state, for backends that have no real hand. Hand space: palm
// down, fingers along +z; the left hand mirrors the right in x. Only geometry: pinch strength,
// pinching and confidence stay as they are.
class HandSkeletonPoser {
public:
    static constexpr float FINGER_RADIUS = 0.008f;
    // A fully curled joint turns this far toward the palm.
    static constexpr float MAX_JOINT_CURL_DEGREES = 70.0f;

    static void Pose(TrackedHandState& hand, Handedness handedness, const HandPose& pose);
    // Where a bone of a posed hand lies in the hand's own space (its root's frame); the origin for
    // a bone the hand does not have.
    static Vector3 BoneInHandSpace(const TrackedHandState& hand, int boneId);
};

}  // namespace ballpoint
