#pragma once

namespace ballpoint {

// How a body's drawn pose relates to its simulated one between steps. Transforms are written after
// every step, so with frames one step long all three modes show the simulated pose.
enum class RigidBodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

}  // namespace ballpoint
