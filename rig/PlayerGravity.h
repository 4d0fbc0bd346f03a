#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class CharacterCapsule;
class RigidBody;
class SmoothLocomotion;

// Pulls the player down: the capsule after every frame (through SmoothLocomotion::MoveCharacter
// when there is one), with a falling speed that builds up until the capsule touches ground; a
// player that is a rigid body by a force every physics step.
class PlayerGravity : public Component {
public:
    static void Describe(Describer<PlayerGravity>& describer);

    PlayerGravity();

    bool GravityEnabled = true;
    // The physics engine's gravity at construction.
    Vector3 Gravity;

    Ref<CharacterCapsule> characterController;
    Ref<SmoothLocomotion> smoothLocomotion;
    Ref<RigidBody> playerRigidbody;

    // On: back to the gravity found when first active (not a value set later). Off: none.
    void ToggleGravity(bool gravityOn);

    float FallingSpeed() const { return _movementY; }

protected:
    void OnFirstActive() override;
    void OnAfterEveryFrame() override;
    void OnPhysicsStep() override;

private:
    float _movementY = 0;
    Vector3 _initialGravityModifier;
    bool _validRigidBody = false;
};

}  // namespace ballpoint
