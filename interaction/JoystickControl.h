#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Grabbable;
class RigidBody;

// The table's stick: the player grabs it (its Grabbable) and tilts it about its pivot; it reports
// the tilt every frame, held or not, as two percentages (onJoystickChange, 50 at the centre) and as
// a vector of −1..1 per axis (onJoystickVectorChange).
//
// The stick lives on its own object, whose parent is the pivot: its local position is held at zero
// and its local rotation is the tilt, identity at the centre, with the local forward axis along the
// lever. Turning about the local up axis is the X axis of the joystick, tilting about the local
// right axis its Y axis, each read in whole degrees and held within MinDegrees..MaxDegrees.
//
// While held, every physics step turns the stick so that its forward axis points at the holding
// hand (smoothly with UseSmoothLook); let go with a kinematic body (KinematicWhileInactive), it
// springs back to the centre. Held, the body is not kinematic, so authored joints could act on it.
class JoystickControl : public Component {
public:
    static void Describe(Describer<JoystickControl>& describer);

    EventList<float, float> onJoystickChange;
    EventList<Vector2> onJoystickVectorChange;

    float DeadZone = 0.001f;
    float MinDegrees = -45;
    float MaxDegrees = 45;
    bool UseSmoothLook = true;
    float SmoothLookSpeed = 15;
    bool KinematicWhileInactive = false;

    // What this frame read.
    float LeverPercentageX = 0;
    float LeverPercentageY = 0;
    Vector2 LeverVector;
    Vector3 currentRotation;
    float angleX = 0;
    float angleY = 0;

    virtual void OnJoystickChange(float leverX, float leverY) { onJoystickChange.Invoke(leverX, leverY); }
    virtual void OnJoystickChange(Vector2 joystickVector) { onJoystickVectorChange.Invoke(joystickVector); }

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;
    void OnPhysicsStep() override;

private:
    bool Held() const;

    Ref<Grabbable> grab;
    Ref<RigidBody> rb;
};

}  // namespace ballpoint
