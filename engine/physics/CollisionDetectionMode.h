#pragma once

namespace ballpoint {

// Discrete tests poses at the end of each step only. The continuous modes sweep a fast dynamic
// body along its step so that it does not pass through thin pieces; kinematic bodies keep the
// mode for when they become dynamic again.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

}  // namespace ballpoint
