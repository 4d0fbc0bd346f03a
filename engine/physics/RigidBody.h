#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBodyConstraints.h"
#include "engine/physics/RigidBodyInterpolation.h"

namespace ballpoint {

class BodyState;

// Makes its scene object, and the colliders on it and below it, one body moved by the physics.
// A dynamic body is moved by the simulation and its transform is written after every step; a
// kinematic one is moved only by its transform or by MovePosition/MoveRotation, and pushes
// dynamic bodies without being pushed. Setting the transform of any body teleports it.
//
// Settings are plain values with the defaults of a new component. Angular velocities are radians
// per second; the centre of mass is the object's origin.
class RigidBody final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<RigidBody>& describer);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity loses drag * velocity per second.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Switching keeps the pose; the body starts each kind at rest.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    RigidBodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidBodyInterpolation interpolation) { _interpolation = interpolation; }
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    RigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidBodyConstraints constraints);
    // Radians per second; faster turning is cut back after each step.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond) { _maxAngularVelocity = radiansPerSecond; }

    // Kinematic bodies report the motion of their last physics move and ignore setting these.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    // Forces act on dynamic bodies only; see ForceMode for when.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // Physics moves: a kinematic body travels there during the next step (pushing what is in the
    // way, its transform following after the step); a dynamic body is put there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // The simulated pose (the transform's until the body takes part).
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // "constraints" in content files: a list of flag names, combined.
    std::vector<RigidBodyConstraints> ConstraintList() const;
    void SetConstraintList(std::vector<RigidBodyConstraints> flags);

    friend class PhysicsScene;
    friend class BodyState;
    friend class JointState;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidBodyInterpolation _interpolation = RigidBodyInterpolation::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;
    float _maxAngularVelocity = 7.0f;

    // Velocities set before the body takes part, handed over when it does.
    Vector3 _velocity;
    Vector3 _angularVelocity;

    BodyState* _state = nullptr;
    bool _missingModuleLogged = false;
};

}  // namespace ballpoint
