#include "interaction/JoystickControl.h"

#include <cmath>

#include "engine/content/Registration.h"
#include "input/InputBridge.h"

namespace ballpoint {

namespace {
const ComponentRegistration<JoystickControl> REGISTRATION("JoystickControl");
}  // namespace

void JoystickControl::Describe(Describer<JoystickControl>& describer) {
    describer.Field("DeadZone", &JoystickControl::DeadZone)
        .Field("followThumbstick", &JoystickControl::followThumbstick)
        .Field("onJoystickChange", &JoystickControl::onJoystickChange)
        .Field("onJoystickVectorChange", &JoystickControl::onJoystickVectorChange);
}

void JoystickControl::SetLeverVector(Vector2 vector) {
    LeverVector = Vector2{std::abs(vector.x) < DeadZone ? 0.0f : vector.x, std::abs(vector.y) < DeadZone ? 0.0f : vector.y};
    LeverPercentageX = (LeverVector.x + 1) * 50;
    LeverPercentageY = (LeverVector.y + 1) * 50;
}

void JoystickControl::OnEveryFrame() {
    if (followThumbstick) {
        if (const InputBridge* input = InputBridge::Instance()) {
            const Vector2 stick = input->RightThumbstickAxis;
            if (stick.x != _lastThumbstick.x || stick.y != _lastThumbstick.y) SetLeverVector(stick);
            _lastThumbstick = stick;
        }
    }
    OnJoystickChange(LeverPercentageX, LeverPercentageY);
    OnJoystickChange(LeverVector);
}

}  // namespace ballpoint
