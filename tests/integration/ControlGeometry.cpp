#include "tests/integration/ControlGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "interaction/JoystickControl.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr float HAND_BREADTH = 0.08f;

}  // namespace

ButtonPushLine ButtonPushLine::Of(const HoverButton& button) {
    const Transform& at = button.GetTransform();
    return {at.Position() + at.Up() * HAND_BREADTH, at.Position()};
}

const Transform& LeverHandle(const JoystickControl& stick) {
    const Transform& at = stick.GetTransform();
    return at.ChildCount() > 0 ? at.GetChild(0) : at;
}

}  // namespace ballpoint
