#pragma once

#include <cstdint>

namespace ballpoint {

// Which controllers a headset-runtime query asks about. The touch controllers are LTouch and RTouch;
// Hands stands for both tracked hands; Active means whatever the runtime has active now.
enum class RuntimeController : std::uint32_t {
    None = 0,
    LTouch = 1u << 0,
    RTouch = 1u << 1,
    Touch = LTouch | RTouch,
    LHand = 1u << 5,
    RHand = 1u << 6,
    Hands = LHand | RHand,
    Active = 1u << 31,
};

constexpr RuntimeController operator|(RuntimeController a, RuntimeController b) {
    return static_cast<RuntimeController>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RuntimeController operator&(RuntimeController a, RuntimeController b) {
    return static_cast<RuntimeController>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// Buttons of the runtime. Asked of both touch controllers together (Touch, or Active with both),
// One and Two are the right controller's face buttons, Three and Four the left's, Primary the left
// and Secondary the right. Asked of one controller, One and Two are its face buttons and Primary
// is that controller; Three, Four and Secondary read nothing. Start and Back belong to no
// controller and answer every query.
enum class RuntimeButton : std::uint8_t {
    One,
    Two,
    Three,
    Four,
    Start,
    Back,
    PrimaryThumbstick,
    SecondaryThumbstick,
    PrimaryIndexTrigger,
    SecondaryIndexTrigger,
    PrimaryHandTrigger,
    SecondaryHandTrigger,
};

// Capacitive touches, mapped to controllers as the buttons are.
enum class RuntimeTouch : std::uint8_t {
    One,
    Two,
    Three,
    Four,
    PrimaryThumbstick,
    SecondaryThumbstick,
    PrimaryIndexTrigger,
    SecondaryIndexTrigger,
    PrimaryThumbRest,
    SecondaryThumbRest,
};

// A finger close to, not necessarily on, a control.
enum class RuntimeNearTouch : std::uint8_t {
    PrimaryIndexTrigger,
    SecondaryIndexTrigger,
    PrimaryThumbButtons,
    SecondaryThumbButtons,
};

enum class RuntimeAxis1D : std::uint8_t {
    PrimaryIndexTrigger,
    SecondaryIndexTrigger,
    PrimaryHandTrigger,
    SecondaryHandTrigger,
};

enum class RuntimeAxis2D : std::uint8_t { PrimaryThumbstick, SecondaryThumbstick };

}  // namespace ballpoint
