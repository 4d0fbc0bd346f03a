/*
 * Turns joystick changes into force on the ball's rigid body and asks the level manager for a
 * reset once the ball has fallen too low. The listener added on creation feeds OnJoystickChange,
 * while the height is checked every frame.
 */
#include "flow/Ball.h"

#include "engine/content/FieldLimits.h"
#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "flow/LevelManager.h"
#include "interaction/JoystickControl.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Ball> REGISTRATION("Ball");
}  // namespace

void Ball::Describe(Describer<Ball>& describer) {
    describer.Field("joystick", &Ball::joystick)
        .Field("ballSpeed", &Ball::ballSpeed, &FieldLimits::Speed)
        .Method("OnJoystickChange", &Ball::OnJoystickChange);
}

void Ball::OnCreated() {
    if (JoystickControl* stick = joystick.Get()) {
        // The joystick may outlive the ball: the listener holds a weak reference.
        stick->onJoystickVectorChange.AddListener(*this, &Ball::OnJoystickChange);
    }
    myTransform = &GetTransform();
}

void Ball::OnEveryFrame() {
    if (GetTransform().Position().y < FALL_HEIGHT) {
        if (LevelManager* level = LevelManager::Instance()) level->ResetBall();
    }
}

void Ball::OnJoystickChange(Vector2 vector) {
    // The stored vector starts at (0, 0), so a first report of a centred lever adds no force. With
    // ballSpeed 0.5, a change to (0.4, -1) pushes with (0.2, 0, -0.5).
    if (Mathf::Approximately(vector.x, prevX) && Mathf::Approximately(vector.y, prevY)) return;
    prevX = vector.x;
    prevY = vector.y;
    if (RigidBody* body = GetComponent<RigidBody>()) {
        body->AddForce(Vector3{vector.x * ballSpeed, 0, vector.y * ballSpeed}, ForceMode::Force);
    }
}

}  // namespace ballpoint
