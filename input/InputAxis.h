/*
 * Numbers the stick and touchpad axes that InputBridge::GetInputAxisValue can return.
 */
#pragma once

#include <cstdint>

namespace ballpoint {

enum class InputAxis : std::int32_t {
    None = 0,
    LeftThumbStickAxis = 1,
    LeftTouchPadAxis = 2,
    RightThumbStickAxis = 3,
    RightTouchPadAxis = 4,
};

}  // namespace ballpoint
