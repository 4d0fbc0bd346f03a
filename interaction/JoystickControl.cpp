#include "interaction/JoystickControl.h"

#include <cmath>

namespace ballpoint {

void JoystickControl::SetLeverVector(Vector2 vector) {
    LeverVector = Vector2{std::abs(vector.x) < DeadZone ? 0.0f : vector.x, std::abs(vector.y) < DeadZone ? 0.0f : vector.y};
    LeverPercentageX = (LeverVector.x + 1) * 50;
    LeverPercentageY = (LeverVector.y + 1) * 50;
}

void JoystickControl::OnEveryFrame() {
    OnJoystickChange(LeverPercentageX, LeverPercentageY);
    OnJoystickChange(LeverVector);
}

}  // namespace ballpoint
