#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

// Turns the player about the vertical axis.
class PlayerRotation : public Component {
public:
    // Raised around every snap turn; held objects turn with the player.
    static Event<PlayerRotation> OnBeforeRotate;
    static Event<PlayerRotation> OnAfterRotate;

    float SnapRotationAmount = 45;
    float recentSnapTurnTime = 0;
    float rotationAmount = 0;
    float previousXInput = 0;

    // Turns once per flick past 0.1: +amount to the right, -amount to the left, against last
    // frame's input.
    virtual void DoSnapRotation(float xInput);
};

}  // namespace ballpoint
