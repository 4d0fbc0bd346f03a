/*
 * Gives a player weight along two separate paths, each skipped when its component is missing. The
 * frame path builds up a falling speed itself and moves the capsule by it, while the physics path
 * hands a force to the rigid body and keeps no speed. OnFirstActive has to run before either,
 * because it finds the components and keeps the gravity that ToggleGravity restores.
 */
#include "rig/PlayerGravity.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "rig/SmoothLocomotion.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PlayerGravity> REGISTRATION("PlayerGravity");
}  // namespace

// Content checks describe components without a running physics engine: the default gravity then.
PlayerGravity::PlayerGravity() : Gravity(Engine::FindModule<PhysicsModule>() ? Physics::Gravity() : PhysicsSettings{}.gravity) {}

void PlayerGravity::Describe(Describer<PlayerGravity>& describer) {
    describer.Field("GravityEnabled", &PlayerGravity::GravityEnabled)
        .Field("Gravity", &PlayerGravity::Gravity)
        .Method("ToggleGravity", &PlayerGravity::ToggleGravity);
}

void PlayerGravity::OnFirstActive() {
    characterController = GetComponent<CharacterCapsule>();
    playerRigidbody = GetComponent<RigidBody>();
    smoothLocomotion = Owner().GetComponentInChildren<SmoothLocomotion>(true);
    _validRigidBody = static_cast<bool>(playerRigidbody);
    _initialGravityModifier = Gravity;
}

void PlayerGravity::ToggleGravity(bool gravityOn) {
    GravityEnabled = gravityOn;
    Gravity = gravityOn ? _initialGravityModifier : Vector3::Zero();
}

void PlayerGravity::OnAfterEveryFrame() {
    CharacterCapsule* capsule = characterController.Get();
    if (!GravityEnabled || !capsule || !capsule->IsActiveAndEnabled()) return;
    // Speed first, then distance: with Gravity.y at -10 and frames of 0.02 s, the speed goes to
    // -0.2 and then -0.4, and the moves are -0.004 and -0.008.
    _movementY += Gravity.y * Time::DeltaTime();
    const Vector3 motion = Vector3{0, _movementY, 0} * Time::DeltaTime();
    if (SmoothLocomotion* locomotion = smoothLocomotion.Get()) {
        locomotion->MoveCharacter(motion);
    } else {
        capsule->Move(motion);
    }
    // Asked after the move, so a landing in this frame already clears the speed and the next fall
    // starts from rest.
    if (capsule->IsGrounded()) _movementY = 0;
}

void PlayerGravity::OnPhysicsStep() {
    RigidBody* body = playerRigidbody.Get();
    if (!_validRigidBody || !body || !GravityEnabled) return;
    // Scaled by mass so that bodies of different mass fall with the same acceleration.
    body->AddForce(Gravity * body->Mass());
}

}  // namespace ballpoint
