#pragma once

#include <cstdint>

namespace ballpoint {

// The kind of hand controllers in use, as device detection decides it.
enum class ControllerType : std::int32_t { None = 0, Unknown = 1, OculusTouch = 2, Wand = 3, Knuckles = 4 };

}  // namespace ballpoint
