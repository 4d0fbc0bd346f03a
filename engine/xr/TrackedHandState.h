#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

enum class HandFinger : std::uint8_t { Thumb = 0, Index = 1, Middle = 2, Ring = 3, Pinky = 4 };
inline constexpr int HAND_FINGER_COUNT = 5;

enum class TrackingConfidence : std::uint8_t { Low = 0, High = 1 };

// One bone of a hand skeleton, posed relative to its parent (the hand's root for the wrist).
struct HandBonePose {
    int id = 0;
    int parentId = -1;  // -1: the wrist root, under the hand's own object
    Vector3 localPosition;
    Quaternion localRotation;

    friend bool operator==(const HandBonePose&, const HandBonePose&) = default;
};

// A capsule collider along a bone, from start to end in that bone's space.
struct HandCapsuleShape {
    int boneId = 0;
    float radius = 0;
    Vector3 start;
    Vector3 end;

    friend bool operator==(const HandCapsuleShape&, const HandCapsuleShape&) = default;
};

// One tracked hand as the headset runtime sees it in one frame. The root pose is in the tracking
// space; the bones hang below it. Plain data for backends and recordings.
struct TrackedHandState {
    bool tracked = false;
    float handScale = 1;
    Vector3 rootPosition;
    Quaternion rootRotation;
    std::array<TrackingConfidence, HAND_FINGER_COUNT> fingerConfidence{};
    std::array<bool, HAND_FINGER_COUNT> fingerPinching{};
    std::array<float, HAND_FINGER_COUNT> fingerPinchStrength{};
    std::vector<HandBonePose> bones;
    std::vector<HandCapsuleShape> capsules;

    friend bool operator==(const TrackedHandState&, const TrackedHandState&) = default;
};

}  // namespace ballpoint
