#include "rig/SmoothLocomotion.h"

#include "engine/content/Registration.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterCapsule.h"

namespace ballpoint {

namespace {
const ComponentRegistration<SmoothLocomotion> REGISTRATION("SmoothLocomotion");

float RoundToThousandths(float value) { return Mathf::Round(value * 1000.0f) / 1000.0f; }
}  // namespace

Event<SmoothLocomotion> SmoothLocomotion::OnBeforeMove;
Event<SmoothLocomotion> SmoothLocomotion::OnAfterMove;

void SmoothLocomotion::CheckControllerReferences() {
    if (!characterController) characterController = GetComponent<CharacterCapsule>();
}

void SmoothLocomotion::MoveCharacter(Vector3 motion) {
    if (motion == Vector3::Zero()) return;
    Magnitude = RoundToThousandths(motion.Magnitude());
    CheckControllerReferences();
    if (Magnitude > 0) OnBeforeMove.Raise();
    if (CharacterCapsule* capsule = characterController.Get(); capsule && capsule->IsEnabled()) capsule->Move(motion);
    if (Magnitude > 0) OnAfterMove.Raise();
}

}  // namespace ballpoint
