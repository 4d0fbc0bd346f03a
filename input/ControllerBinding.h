#pragma once

#include <cstdint>

namespace ballpoint {

// A held or went-down question about one control of the per-frame state.
enum class ControllerBinding : std::int32_t {
    None,
    AButton,
    AButtonDown,
    BButton,
    BButtonDown,
    XButton,
    XButtonDown,
    YButton,
    YButtonDown,
    LeftTrigger,
    LeftTriggerDown,
    LeftGrip,
    LeftGripDown,
    LeftThumbstick,
    LeftThumbstickDown,
    RightTrigger,
    RightTriggerDown,
    RightGrip,
    RightGripDown,
    RightThumbstick,
    RightThumbstickDown,
    StartButton,
    StartButtonDown,
    BackButton,
    BackButtonDown,
};

}  // namespace ballpoint
