#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// One of the 26 joints a hand-tracking runtime reports: its pose in the tracking space (engine
// handedness, so each joint's +z runs along the finger toward the tip), its radius, and whether
// the runtime tracks it this frame.
struct HandJoint {
    Vector3 position;
    Quaternion rotation;
    float radius = 0;
    bool tracked = false;
};

inline constexpr int HAND_JOINT_COUNT = 26;
using HandJoints = std::array<HandJoint, HAND_JOINT_COUNT>;

// Puts the joints onto the skeleton of HandBone.h: the wrist joint becomes the hand's root, each
// bone takes its joint's pose relative to its parent bone, capsules run from a joint to the next
// with the joint's radius. The palm and the four finger metacarpals but the little finger's have
// no bone of their own. Finger confidence is high where all of a finger's joints are tracked.
// Pinch strength and pinching are left alone (PinchFromJoints or the runtime's own give them).
class HandJointMapping {
public:
    static void Apply(const HandJoints& joints, TrackedHandState& hand);
    // Strength of each finger's pinch with the thumb from the gap between their tips: 1 when the
    // tips touch, falling to 0 at PINCH_OPEN_GAP; pinching from PINCHING_STRENGTH on.
    static void PinchFromJoints(const HandJoints& joints, TrackedHandState& hand);

    static constexpr float PINCH_OPEN_GAP = 0.04f;
    static constexpr float PINCHING_STRENGTH = 0.9f;
};

}  // namespace ballpoint
