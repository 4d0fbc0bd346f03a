/*
 * Three named teleport control choices, each with a fixed 32-bit number.
 */
#pragma once

#include <cstdint>

namespace ballpoint {

enum class TeleportControls : std::int32_t { ThumbstickRotate = 0, ThumbstickDown = 1, BButton = 2 };

}  // namespace ballpoint
