#pragma once

#include "engine/math/Vector2.h"

namespace ballpoint {

// One touch controller as the headset runtime sees it in one frame. Plain data for backends and
// recordings; game code asks HeadsetRuntime instead.
struct RuntimeControllerState {
    bool connected = false;

    bool buttonOne = false;  // lower face button (A on the right controller, X on the left)
    bool buttonTwo = false;  // upper face button (B, Y)
    bool thumbstickClick = false;

    float indexTrigger = 0;  // 0..1
    float handTrigger = 0;   // 0..1, the grip
    Vector2 thumbstick;      // each component -1..1

    bool touchOne = false;
    bool touchTwo = false;
    bool touchThumbstick = false;
    bool touchIndexTrigger = false;
    bool touchThumbRest = false;

    bool nearIndexTrigger = false;
    bool nearThumbButtons = false;

    friend bool operator==(const RuntimeControllerState&, const RuntimeControllerState&) = default;
};

}  // namespace ballpoint
