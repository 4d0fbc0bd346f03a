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
    const Transform* cap = button.movingPart.Get();
    const Transform* space = cap ? cap->Parent() : nullptr;
    if (!space) return {button.GetTransform().Position(), button.GetTransform().Position()};
    const Vector3 down = space->TransformPoint(button.endPosition);
    const Vector3 inward = (down - space->TransformPoint(button.startPosition)).Normalized();
    return {down - inward * HAND_BREADTH, down};
}

const Transform& LeverHandle(const JoystickControl& stick) {
    const Transform& at = stick.GetTransform();
    for (int i = 0; i < at.ChildCount(); ++i) {
        if (at.GetChild(i).Owner().Name() == "Knob") return at.GetChild(i);
    }
    return at;
}

}  // namespace ballpoint
