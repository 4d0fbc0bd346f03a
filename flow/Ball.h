#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace ballpoint {

class JoystickControl;
class Transform;

// The level's player piece. The joystick pushes it along world x and z, but only when the lever
// vector changes: a lever held still pushes no more. A ball fallen below the course is put back.
class Ball : public Component {
public:
    // Below this world height (strictly) the ball is lost.
    static constexpr float FALL_HEIGHT = -0.53f;

    Ref<JoystickControl> joystick;
    // Force factor; the ball-speed slider sets it, the score multiplies by it.
    float ballSpeed = 0.5f;
    Ref<Transform> myTransform;
    // The lever vector last acted upon.
    float prevX = 0;
    float prevY = 0;

    void OnJoystickChange(Vector2 vector);

    static void Describe(Describer<Ball>& describer);

protected:
    void OnCreated() override;
    void OnEveryFrame() override;
};

}  // namespace ballpoint
