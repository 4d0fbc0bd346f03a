/*
 * Works out where a hand must go to push a button or hold a lever, from the transforms of the live
 * scene.
 */
#include "tests/integration/ControlGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "interaction/JoystickControl.h"
#include "tests/support/game/ButtonTravel.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr float HAND_BREADTH = 0.08f;

}  // namespace

ButtonPushLine ButtonPushLine::Of(const HoverButton& button) {
    const Transform* cap = button.movingPart.Get();
    // Without a parented cap there is no travel to measure, so both ends are the button's own
    // position.
    if (!cap || !cap->Parent()) return {button.GetTransform().Position(), button.GetTransform().Position()};
    const ButtonTravel travel = ButtonTravel::Of(button);
    const Vector3 inward = (travel.pressed - travel.rest).Normalized();
    // Backed off from the pressed point: with 0.02 of travel the line starts 0.06 before rest.
    return {travel.pressed - inward * HAND_BREADTH, travel.pressed};
}

const Transform& LeverHandle(const JoystickControl& stick) {
    const Transform& at = stick.GetTransform();
    for (int i = 0; i < at.ChildCount(); ++i) {
        if (at.GetChild(i).Owner().Name() == "Knob") return at.GetChild(i);
    }
    return at;
}

}  // namespace ballpoint
