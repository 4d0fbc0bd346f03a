#include "rig/PlayerRotation.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PlayerRotation> REGISTRATION("PlayerRotation");

constexpr float SNAP_INPUT_THRESHOLD = 0.1f;
}  // namespace

Event<PlayerRotation> PlayerRotation::OnBeforeRotate;
Event<PlayerRotation> PlayerRotation::OnAfterRotate;

void PlayerRotation::DoSnapRotation(float xInput) {
    if (xInput >= SNAP_INPUT_THRESHOLD && previousXInput < SNAP_INPUT_THRESHOLD) {
        rotationAmount = SnapRotationAmount;
    } else if (xInput <= -SNAP_INPUT_THRESHOLD && previousXInput > -SNAP_INPUT_THRESHOLD) {
        rotationAmount = -SnapRotationAmount;
    } else {
        rotationAmount = 0;
    }
    if (rotationAmount == 0) return;
    OnBeforeRotate.Raise();
    Transform& transform = GetTransform();
    const Vector3 euler = transform.EulerAngles();
    transform.SetEulerAngles({euler.x, euler.y + rotationAmount, euler.z});
    recentSnapTurnTime = Time::GameTime();
    OnAfterRotate.Raise();
}

}  // namespace ballpoint
