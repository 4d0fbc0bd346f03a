/*
 * Two named rotation choices, snap and smooth, with fixed 32-bit numbers.
 */
#pragma once

#include <cstdint>

namespace ballpoint {

enum class RotationMechanic : std::int32_t { Snap = 0, Smooth = 1 };

}  // namespace ballpoint
