#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

class HoverButton;
class JoystickControl;
class Transform;

// Where a hand goes to work the controls, read from the scene as it is: the scripted players look
// before they reach, so the content may be laid out anew without new numbers in the scripts.

// The straight line a fingertip takes to push a button, in the world: from a hand's breadth off
// the button's face to the point where its cap is fully down, along the button's travel.
struct ButtonPushLine {
    Vector3 off;
    Vector3 down;

    static ButtonPushLine Of(const HoverButton& button);
};

// The knob at the top of the table's lever, where a hand takes hold of it.
const Transform& LeverHandle(const JoystickControl& stick);

}  // namespace ballpoint
