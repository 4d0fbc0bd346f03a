/*
 * Names the ways a player can move, with None for neither.
 */
#pragma once

#include <cstdint>

namespace ballpoint {

enum class LocomotionType : std::int32_t { Teleport = 0, SmoothLocomotion = 1, None = 2 };

}  // namespace ballpoint
