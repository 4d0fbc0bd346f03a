/*
 * Tells the left hand from the right in one byte.
 */
#pragma once

#include <cstdint>

namespace ballpoint {

enum class Handedness : std::uint8_t { Left = 0, Right = 1 };

}  // namespace ballpoint
