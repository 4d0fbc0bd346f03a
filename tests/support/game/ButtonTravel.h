#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

class HoverButton;

// Where a button's cap is at rest and fully pressed, in the world: the line a fingertip pushes
// along. The cap's positions are in its parent's space, or the button's when it has no parent.
struct ButtonTravel {
    Vector3 rest;
    Vector3 pressed;

    static ButtonTravel Of(const HoverButton& button);
};

}  // namespace ballpoint
