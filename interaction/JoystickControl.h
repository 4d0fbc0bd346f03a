#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/math/Vector2.h"

namespace ballpoint {

// The table's stick, reporting its tilt: onJoystickVectorChange with the lever vector (each
// component −1..1) and onJoystickChange with the two percentages.
//
// Interim form, until the held stick lands: the vector is set from code or replays with
// SetLeverVector; with followThumbstick it also follows the right controller's thumbstick, taken
// whenever the thumbstick moves, so that a vector set from code stays until the stick is touched.
class JoystickControl : public Component {
public:
    EventList<float, float> onJoystickChange;
    EventList<Vector2> onJoystickVectorChange;

    float DeadZone = 0.001f;
    float LeverPercentageX = 0;
    float LeverPercentageY = 0;
    Vector2 LeverVector;
    bool followThumbstick = false;

    virtual void OnJoystickChange(float leverX, float leverY) { onJoystickChange.Invoke(leverX, leverY); }
    virtual void OnJoystickChange(Vector2 joystickVector) { onJoystickVectorChange.Invoke(joystickVector); }

    // Components smaller in magnitude than the dead zone become 0.
    void SetLeverVector(Vector2 vector);

    static void Describe(Describer<JoystickControl>& describer);

protected:
    // Every frame both events carry the current values.
    void OnEveryFrame() override;

private:
    Vector2 _lastThumbstick;
};

}  // namespace ballpoint
