/*
 * Turns a stick toward the hand that holds it and reports its tilt as percentages and as a vector.
 * The physics step does the turning, toward the hand or back to the centre; the frame step takes
 * the rotation it finds, strips position and roll, applies the limits and raises both events. The
 * two meet in the transform and in the body's kinematic flag, which the frame step sets and the
 * physics step reads before springing back.
 */
#include "interaction/JoystickControl.h"

#include <cmath>

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "input/InputRules.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"

namespace ballpoint {

namespace {

const ComponentRegistration<JoystickControl> REGISTRATION("JoystickControl");

// Whole degrees, read as −180..180.
float WholeSignedDegrees(float degrees) {
    // Floor takes the lower degree on both sides of zero: 10.7 gives 10, while 350.4 gives 350 and
    // then −10.
    float whole = std::floor(degrees);
    if (whole > 180) whole -= 360;
    return whole;
}

}  // namespace

void JoystickControl::Describe(Describer<JoystickControl>& describer) {
    describer.Field("DeadZone", &JoystickControl::DeadZone)
        .Field("MinDegrees", &JoystickControl::MinDegrees)
        .Field("MaxDegrees", &JoystickControl::MaxDegrees)
        .Field("UseSmoothLook", &JoystickControl::UseSmoothLook)
        .Field("SmoothLookSpeed", &JoystickControl::SmoothLookSpeed)
        .Field("KinematicWhileInactive", &JoystickControl::KinematicWhileInactive)
        .Field("onJoystickChange", &JoystickControl::onJoystickChange)
        .Field("onJoystickVectorChange", &JoystickControl::onJoystickVectorChange);
}

void JoystickControl::OnFirstActive() {
    grab = GetComponent<Grabbable>();
    rb = GetComponent<RigidBody>();
}

bool JoystickControl::Held() const {
    const Grabbable* grabbable = grab.Get();
    return grabbable && grabbable->BeingHeld;
}

void JoystickControl::OnEveryFrame() {
    if (RigidBody* body = rb.Get()) body->SetKinematic(KinematicWhileInactive && !Held());

    // The stick only tilts about its pivot.
    Transform& transform = GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    // The roll comes off the rotation itself: written back through Euler angles, whose steps near
    // 360° are coarse, a stick springing back would stay a hair short of the centre, reading −1°.
    const float roll = transform.LocalEulerAngles().z;
    if (roll != 0) transform.SetLocalRotation(transform.LocalRotation() * Quaternion::Euler(0, 0, -roll));

    currentRotation = transform.LocalEulerAngles();
    angleX = WholeSignedDegrees(currentRotation.x);
    angleY = WholeSignedDegrees(currentRotation.y);

    if (angleX > MaxDegrees || angleX < MinDegrees) {
        const Vector3 now = transform.LocalEulerAngles();
        transform.SetLocalEulerAngles({angleX > MaxDegrees ? MaxDegrees : MinDegrees, now.y, now.z});
    }
    if (angleY > MaxDegrees || angleY < MinDegrees) {
        // The angles are read again so that a limit just applied to x survives: with both at 50
        // and a maximum of 45, x is already 45 here.
        const Vector3 now = transform.LocalEulerAngles();
        transform.SetLocalEulerAngles({now.x, angleY > MaxDegrees ? MaxDegrees : MinDegrees, now.z});
    }

    // From this frame's reading, before the clamp.
    const float range = MaxDegrees - MinDegrees;
    // The axes cross over: the turn about y drives X, the tilt about x drives Y. With limits of
    // −45 and 45, a turn of 9 gives 54 / 90 * 100 = 60, which becomes 0.2 in the vector. The
    // limits must differ, since their distance divides.
    LeverPercentageX = (angleY - MinDegrees) / range * 100;
    LeverPercentageY = (angleX - MinDegrees) / range * 100;
    OnJoystickChange(LeverPercentageX, LeverPercentageY);

    const float x = Mathf::Lerp(-1, 1, LeverPercentageX / 100);
    const float y = Mathf::Lerp(-1, 1, LeverPercentageY / 100);
    LeverVector = DeadZone > 0 ? InputRules::ApplyDeadZones({x, y}, DeadZone, DeadZone) : Vector2{x, y};
    OnJoystickChange(LeverVector);
}

void JoystickControl::OnPhysicsStep() {
    Transform& transform = GetTransform();
    const float step = Time::FixedDeltaTime();
    if (Held()) {
        // Held without a primary grabber, the stick neither turns nor springs back this step.
        const Grabber* hand = grab->GetPrimaryGrabber();
        if (!hand) return;
        const Quaternion before = transform.Rotation();
        transform.LookAt(hand->GetTransform().Position(), transform.Up());
        if (UseSmoothLook) {
            // LookAt has already turned the stick fully, so the goal is read back and only part of
            // the way is kept: a 0.02 s step at speed 15 gives a fraction of 0.3.
            const Quaternion target = transform.Rotation();
            transform.SetRotation(Quaternion::Lerp(before, target, step * SmoothLookSpeed));
        }
        return;
    }
    const RigidBody* body = rb.Get();
    // Without a kinematic body nothing here moves a released stick.
    if (body && body->IsKinematic()) {
        transform.SetLocalRotation(Quaternion::Lerp(transform.LocalRotation(), Quaternion::Identity(), step * SmoothLookSpeed));
    }
}

}  // namespace ballpoint
