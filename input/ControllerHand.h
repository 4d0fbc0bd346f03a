#pragma once

#include <cstdint>

namespace ballpoint {

// The hand argument of fingertip queries, grabbers, velocity trackers, grab events and haptics.
enum class ControllerHand : std::int32_t { Left = 0, Right = 1, None = 2 };

}  // namespace ballpoint
