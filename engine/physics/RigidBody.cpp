/*
 * Keeps a body's settings as plain fields and passes them on to the physics scene while the body
 * belongs to one. OnEnabled adds the body to the scene and OnDisabled or OnDestroyed removes it;
 * _state is the link between the two and is null outside a scene. Setters store the value first
 * and then tell the scene, which is handed the whole component. Velocities, forces and poses go
 * straight to the Bullet body in _state->rigid, which can be missing even when _state is set, so
 * each method tests for it.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/content/FieldLimits.h"
#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/MissingModule.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

// False when a component is NaN or infinite. Callers drop such input, since one NaN in a Bullet
// body spreads to its pose and to whatever it touches.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RigidBody::SetMass(float mass) {
    _mass = mass;
    if (_state) _state->Scene().SettingsChanged(*this);
}

void RigidBody::SetDrag(float drag) {
    _drag = drag;
    if (_state) _state->Scene().SettingsChanged(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_state) _state->Scene().SettingsChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_state) _state->Scene().SettingsChanged(*this);
}

// Setting the current kind again returns early and so keeps the velocities. A real switch clears
// the stored ones before the scene hears of it, so that no earlier speed can be handed over to the
// body in its new kind.
void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    _velocity = Vector3::Zero();
    _angularVelocity = Vector3::Zero();
    if (_state) _state->Scene().KindChanged(*this);
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    if (_state) _state->Scene().SettingsChanged(*this);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    _constraints = constraints;
    if (_state) _state->Scene().SettingsChanged(*this);
}

// The stored velocity counts only until there is a Bullet body; from then on Bullet's value is the
// current one.
Vector3 RigidBody::Velocity() const {
    if (_state && _state->rigid) return FromBullet(_state->rigid->getLinearVelocity());
    return _velocity;
}

// With a Bullet body the velocity is applied at once and _velocity stays as it was; without one it
// is stored for later. The linear factor scales each axis: (3, 2, 0) with a factor of (1, 0, 1)
// becomes (3, 0, 0).
void RigidBody::SetVelocity(Vector3 velocity) {
    if (_isKinematic || !Finite(velocity)) return;
    if (_state && _state->rigid) {
        _state->rigid->setLinearVelocity(ToBullet(velocity) * _state->rigid->getLinearFactor());
        // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved by the
        // step.
        _state->rigid->activate(true);
        return;
    }
    _velocity = velocity;
}

Vector3 RigidBody::AngularVelocity() const {
    if (_state && _state->rigid) return FromBullet(_state->rigid->getAngularVelocity());
    return _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (_isKinematic || !Finite(radiansPerSecond)) return;
    if (_state && _state->rigid) {
        _state->rigid->setAngularVelocity(ToBullet(radiansPerSecond) * _state->rigid->getAngularFactor());
        _state->rigid->activate(true);
        return;
    }
    _angularVelocity = radiansPerSecond;
}

// Needs a body that has joined the scene: unlike a velocity, a force given earlier is dropped, not
// stored.
void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic || !_state || !Finite(force)) return;
    // A body that has joined but has no Bullet body yet gets the scene's pending changes brought
    // in now, so that a force given right after enabling is not lost. _state is read again
    // afterwards, not assumed unchanged.
    if (!_state->rigid) _state->Scene().Flush();
    btRigidBody* rigid = _state ? _state->rigid.get() : nullptr;
    if (!rigid) return;
    const btVector3 value = ToBullet(force);
    // Forces add up in Bullet and act over the next step, while impulses and velocity changes
    // alter the velocity at once. For a mass of 2, an Acceleration of 3 is applied as a force of
    // 6, so the mass cancels out; an Impulse of 6 adds 3 to the velocity, and a VelocityChange of
    // 3 adds 3 whatever the mass.
    switch (mode) {
        case ForceMode::Force: rigid->applyCentralForce(value); break;
        case ForceMode::Acceleration: rigid->applyCentralForce(value * _mass); break;
        case ForceMode::Impulse: rigid->applyCentralImpulse(value); break;
        case ForceMode::VelocityChange:
            rigid->setLinearVelocity(rigid->getLinearVelocity() + value * rigid->getLinearFactor());
            break;
    }
    rigid->activate(true);
}

// Turns the force from the object's axes to world axes, using the transform's rotation.
void RigidBody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(GetTransform().Rotation() * force, mode); }

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic || !_state || !Finite(torque)) return;
    if (!_state->rigid) _state->Scene().Flush();
    btRigidBody* rigid = _state ? _state->rigid.get() : nullptr;
    if (!rigid) return;
    const btVector3 value = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: rigid->applyTorque(value); break;
        // The angular counterpart of multiplying by mass: inverting the world inverse inertia
        // tensor gives the inertia, and inertia times angular acceleration is the torque that
        // produces it.
        case ForceMode::Acceleration: rigid->applyTorque(rigid->getInvInertiaTensorWorld().inverse() * value); break;
        case ForceMode::Impulse: rigid->applyTorqueImpulse(value); break;
        case ForceMode::VelocityChange:
            rigid->setAngularVelocity(rigid->getAngularVelocity() + value * rigid->getAngularFactor());
            break;
    }
    rigid->activate(true);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (_isKinematic || !_state || !Finite(force) || !Finite(position)) return;
    if (!_state->rigid) _state->Scene().Flush();
    btRigidBody* rigid = _state ? _state->rigid.get() : nullptr;
    if (!rigid) return;
    const btVector3 value = ToBullet(force);
    // Bullet expects the point of attack relative to the centre of mass, in world axes. The torque
    // is arm x force: an arm of (1, 0, 0) and a force of (0, 1, 0) turn the body about +z.
    const btVector3 arm = ToBullet(position) - rigid->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rigid->applyForce(value, arm); break;
        case ForceMode::Acceleration: rigid->applyForce(value * _mass, arm); break;
        case ForceMode::Impulse: rigid->applyImpulse(value, arm); break;
        // Scaled by the mass so that the linear part does not depend on it; going through an
        // impulse rather than setting the velocity also adds the spin from the arm.
        case ForceMode::VelocityChange: rigid->applyImpulse(value * _mass, arm); break;
    }
    rigid->activate(true);
}

void RigidBody::MovePosition(Vector3 position) {
    if (!_state || !Finite(position)) return;
    // Starts from the pending target if there is one, so that MovePosition and MoveRotation called
    // before the same step combine. Starting from the current pose each time would let the second
    // call undo the first.
    btTransform target = _state->hasTarget ? _state->target : ToBullet(Position(), Rotation());
    target.setOrigin(ToBullet(position));
    _state->Scene().Move(*this, target);
}

void RigidBody::MoveRotation(Quaternion rotation) {
    if (!_state) return;
    btTransform target = _state->hasTarget ? _state->target : ToBullet(Position(), Rotation());
    target.setRotation(ToBullet(rotation.Normalized()));
    _state->Scene().Move(*this, target);
}

Vector3 RigidBody::Position() const {
    if (_state && _state->rigid) return FromBullet(_state->rigid->getWorldTransform().getOrigin());
    return GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
    if (_state && _state->rigid) return FromBullet(_state->rigid->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

// Only a body Bullet has put to sleep counts; one that is merely slow enough to become a candidate
// is still awake, as is one without a Bullet body.
bool RigidBody::IsSleeping() const {
    return _state && _state->rigid && _state->rigid->getActivationState() == ISLAND_SLEEPING;
}

// The velocities are cleared first, otherwise the body would carry on with its old motion when
// something wakes it.
void RigidBody::Sleep() {
    if (!_state || !_state->rigid) return;
    _state->rigid->setLinearVelocity(btVector3(0, 0, 0));
    _state->rigid->setAngularVelocity(btVector3(0, 0, 0));
    _state->rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (_state && _state->rigid) _state->rigid->activate(true);
}

// Without a module _state stays null: setters then only store their values and forces do nothing.
void RigidBody::OnEnabled() {
    if (PhysicsModule* module = MissingModule::FindFor(*this, "rigid body", _missingModuleLogged)) {
        module->Scene().Add(*this);
    }
}

void RigidBody::OnDisabled() {
    if (_state) _state->Scene().Remove(*this);
}

void RigidBody::OnDestroyed() {
    if (_state) _state->Scene().Remove(*this);
}

namespace {
const ComponentRegistration<RigidBody> REGISTRATION("RigidBody");
const EnumRegistration<RigidBodyInterpolation> INTERPOLATION_NAMES(
    "RigidBodyInterpolation", {{"None", RigidBodyInterpolation::None},
                               {"Interpolate", RigidBodyInterpolation::Interpolate},
                               {"Extrapolate", RigidBodyInterpolation::Extrapolate}});
const EnumRegistration<CollisionDetectionMode> DETECTION_NAMES(
    "CollisionDetectionMode", {{"Discrete", CollisionDetectionMode::Discrete},
                               {"Continuous", CollisionDetectionMode::Continuous},
                               {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                               {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
const EnumRegistration<RigidBodyConstraints> CONSTRAINT_NAMES(
    "RigidBodyConstraints",
    {{"None", RigidBodyConstraints::None}, {"FreezePositionX", RigidBodyConstraints::FreezePositionX},
     {"FreezePositionY", RigidBodyConstraints::FreezePositionY}, {"FreezePositionZ", RigidBodyConstraints::FreezePositionZ},
     {"FreezeRotationX", RigidBodyConstraints::FreezeRotationX}, {"FreezeRotationY", RigidBodyConstraints::FreezeRotationY},
     {"FreezeRotationZ", RigidBodyConstraints::FreezeRotationZ}, {"FreezePosition", RigidBodyConstraints::FreezePosition},
     {"FreezeRotation", RigidBodyConstraints::FreezeRotation}, {"FreezeAll", RigidBodyConstraints::FreezeAll}});

// NaN fails the comparison too and is refused with the same message; zero passes.
std::string NotNegative(const float& value) { return value >= 0.0f ? std::string() : std::string("must not be negative"); }
}  // namespace

// Values are applied through the public setters, so content loaded onto a live body reaches the
// scene just as a call from code does.
void RigidBody::Describe(Describer<RigidBody>& describer) {
    describer
        .Property("mass", &RigidBody::Mass, &RigidBody::SetMass, &FieldLimits::Mass)
        .Property("drag", &RigidBody::Drag, &RigidBody::SetDrag, &NotNegative)
        .Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag, &NotNegative)
        .Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity)
        .Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic)
        .Property("interpolation", &RigidBody::Interpolation, &RigidBody::SetInterpolation)
        .Property("collisionDetectionMode", &RigidBody::CollisionDetection, &RigidBody::SetCollisionDetection)
        .Property("constraints", &RigidBody::ConstraintList, &RigidBody::SetConstraintList)
        .Property("maxAngularVelocity", &RigidBody::MaxAngularVelocity, &RigidBody::SetMaxAngularVelocity,
                  &NotNegative);
}

// Walks the six single-axis bits, 2 to 64, so combined flags come back split up: FreezePosition
// (14) yields the X, Y and Z position flags (2, 4 and 8), and None yields an empty list.
std::vector<RigidBodyConstraints> RigidBody::ConstraintList() const {
    std::vector<RigidBodyConstraints> flags;
    for (std::uint32_t bit = 2; bit <= 64; bit <<= 1) {
        const auto flag = static_cast<RigidBodyConstraints>(bit);
        if (HasAll(_constraints, flag)) flags.push_back(flag);
    }
    return flags;
}

// Accepts single and combined flags in any order, and duplicates change nothing: FreezePositionY
// (4) with FreezeRotation (112) gives 116. The list replaces the earlier constraints, so an empty
// one frees every axis.
void RigidBody::SetConstraintList(std::vector<RigidBodyConstraints> flags) {
    RigidBodyConstraints combined = RigidBodyConstraints::None;
    for (RigidBodyConstraints flag : flags) combined = combined | flag;
    SetConstraints(combined);
}

}  // namespace ballpoint
