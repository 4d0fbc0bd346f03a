#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/math/Vector2.h"

namespace ballpoint {

// The table's stick, reporting its tilt. So far only what the ball listens to: onJoystickVectorChange
// with the lever vector (each component −1..1). Reading the tilt from the held stick comes with the
// physical controls' own work; until then the vector is set from code or replays with SetLeverVector.
class JoystickControl : public Component {
public:
    EventList<float, float> onJoystickChange;
    EventList<Vector2> onJoystickVectorChange;

    float DeadZone = 0.001f;
    float LeverPercentageX = 0;
    float LeverPercentageY = 0;
    Vector2 LeverVector;

    virtual void OnJoystickChange(float leverX, float leverY) { onJoystickChange.Invoke(leverX, leverY); }
    virtual void OnJoystickChange(Vector2 joystickVector) { onJoystickVectorChange.Invoke(joystickVector); }

    // Components smaller in magnitude than the dead zone become 0.
    void SetLeverVector(Vector2 vector);

protected:
    // Every frame both events carry the current values.
    void OnEveryFrame() override;
};

}  // namespace ballpoint
