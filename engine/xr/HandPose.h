#pragma once

#include <array>

#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// A hand shape for the simulated and emulated hands: how far each finger is curled (0 straight,
// 1 a fist) and how far thumb and index close on each other (0 apart, 1 touching).
struct HandPose {
    std::array<float, HAND_FINGER_COUNT> curl{};
    float pinch = 0;
};

}  // namespace ballpoint
