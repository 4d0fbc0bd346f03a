#pragma once

#include <cstdint>

namespace ballpoint {

// A control named relative to the hand that holds something: Button1 and Button2 are the lower and
// upper face buttons of that hand's controller.
enum class GrabbedControllerBinding : std::int32_t {
    None,
    Button1,
    Button1Down,
    Button2,
    Button2Down,
    Trigger,
    TriggerDown,
    Grip,
    GripDown,
};

}  // namespace ballpoint
