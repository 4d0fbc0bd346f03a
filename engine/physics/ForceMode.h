#pragma once

namespace ballpoint {

// How a rigid body takes a force or torque. Force and Acceleration act during the next physics
// step only (one push per call); Impulse and VelocityChange change the velocity at once. Force and
// Impulse are divided by the mass (or inertia); the other two are not.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

}  // namespace ballpoint
