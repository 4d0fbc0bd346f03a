#include "engine/physics/internal/JointState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

constexpr int JOINT_SOLVER_ITERATIONS = 100;

void Unlink(BodyState* body, JointState* joint) {
    if (!body) return;
    auto& joints = body->joints;
    joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
}

bool IsDriven(const JointDrive& drive) { return drive.positionSpring > 0 || drive.positionDamper > 0; }

JointDrive DriveOf(const ConfigurableJoint& joint, int axis) {
    switch (axis) {
        case 0: return joint.XDrive();
        case 1: return joint.YDrive();
        case 2: return joint.ZDrive();
        default:
            if (joint.RotationDrive() == RotationDriveMode::Slerp) return joint.SlerpDrive();
            return axis == 3 ? joint.AngularXDrive() : joint.AngularYZDrive();
    }
}

// Bullet frees an axis whose lower limit lies above its upper one.
void SetMotion(btGeneric6DofSpring2Constraint& constraint, int axis, JointMotion motion, float low, float high) {
    switch (motion) {
        case JointMotion::Locked: constraint.setLimit(axis, 0, 0); break;
        case JointMotion::Limited: constraint.setLimit(axis, std::min(low, high), std::max(low, high)); break;
        case JointMotion::Free: constraint.setLimit(axis, 1, -1); break;
    }
}

}  // namespace

JointState::JointState(PhysicsScene& scene, Joint& owner) : joint(&owner), _scene(scene) {}

JointState::~JointState() { TearDown(); }

bool JointState::Build() {
    TearDown();
    needsBuild = false;
    waiting = true;
    RigidBody* ownBody = joint->GetComponent<RigidBody>();
    if (!ownBody || !ownBody->_state || !ownBody->_state->rigid) {
        if (!ownBody && !missingBodyLogged) {
            missingBodyLogged = true;
            Log::Error("The joint on '" + joint->Owner().Name() + "' has no rigid body on its object; it does nothing.");
        }
        return false;
    }
    BodyState* other = nullptr;
    if (joint->_connectedToBody) {
        RigidBody* connectedBody = joint->ConnectedBody();
        if (!connectedBody || !connectedBody->_state || !connectedBody->_state->rigid) return false;
        other = connectedBody->_state;
        if (other == ownBody->_state) return false;
    }
    own = ownBody->_state;
    connected = other;

    const btTransform ownPose = own->rigid->getWorldTransform();
    const Vector3 anchorWorld = joint->GetTransform().TransformPoint(joint->Anchor());
    const Transform* connectedTransform = connected ? &connected->body->GetTransform() : nullptr;
    if (joint->AutoConfigureConnectedAnchor()) {
        joint->_connectedAnchor = connectedTransform ? connectedTransform->InverseTransformPoint(anchorWorld) : anchorWorld;
    }
    const Vector3 connectedAnchorWorld =
        connectedTransform ? connectedTransform->TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
    const btTransform connectedPose = connected ? connected->rigid->getWorldTransform() : btTransform::getIdentity();

    btRigidBody& bodyB = connected ? *connected->rigid : btTypedConstraint::getFixedBody();
    if (dynamic_cast<ConfigurableJoint*>(joint)) {
        // The joint's axes are the own body's; the rotation the two have now is the rest rotation.
        const btTransform frameA(btQuaternion::getIdentity(), ownPose.inverse() * ToBullet(anchorWorld));
        const btTransform frameB(connectedPose.getRotation().inverse() * ownPose.getRotation(),
                                 connectedPose.inverse() * ToBullet(connectedAnchorWorld));
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*own->rigid, bodyB, frameA, frameB, RO_XYZ);
    } else {
        // Where the anchors are does not change what a fixed joint does, only how fast the solver
        // gets there: held at the connected body's own origin, a body far from the anchor does
        // not sag. That origin is put where the connected anchor meets the anchor.
        const btVector3 heldAt = connectedPose.getOrigin() + (ToBullet(anchorWorld) - ToBullet(connectedAnchorWorld));
        const btTransform frameA = ownPose.inverse() * btTransform(connectedPose.getRotation(), heldAt);
        constraint = std::make_unique<btFixedConstraint>(*own->rigid, bodyB, frameA, btTransform::getIdentity());
    }
    // A body held far from the anchor couples turning and moving, which the solver needs many more
    // passes to settle than contacts do; joints are few, so they get them.
    constraint->setOverrideNumSolverIterations(JOINT_SOLVER_ITERATIONS);
    _scene.World().Dynamics().addConstraint(constraint.get(), !joint->EnableCollision());
    own->joints.push_back(this);
    if (connected) connected->joints.push_back(this);
    waiting = false;
    needsSettings = true;
    ApplySettings();
    return true;
}

void JointState::ApplySettings() {
    needsSettings = false;
    if (!constraint) return;
    own->Wake();
    if (connected) connected->Wake();
    auto* configurable = dynamic_cast<ConfigurableJoint*>(joint);
    if (!configurable) return;
    auto& dof = static_cast<btGeneric6DofSpring2Constraint&>(*constraint);
    const float linear = configurable->LinearLimit().limit;
    for (int axis = 0; axis < 3; ++axis) {
        SetMotion(dof, axis, configurable->Motion(axis), -linear, linear);
        // Bullet stops a body dead wherever it is once it would reach a linear limit within the
        // step; a body given its velocity every step (a held knob) then stalls short of the end.
        // A bounce of −1 leaves only the limit, which the body then closes in on and holds.
        dof.setBounce(axis, -1);
    }
    SetMotion(dof, 3, configurable->AngularXMotion(), configurable->LowAngularXLimit().limit * Mathf::DEG2RAD,
              configurable->HighAngularXLimit().limit * Mathf::DEG2RAD);
    const float swingY = configurable->AngularYLimit().limit * Mathf::DEG2RAD;
    const float swingZ = configurable->AngularZLimit().limit * Mathf::DEG2RAD;
    SetMotion(dof, 4, configurable->AngularYMotion(), -swingY, swingY);
    SetMotion(dof, 5, configurable->AngularZMotion(), -swingZ, swingZ);
    for (int axis = 0; axis < 6; ++axis) {
        const JointDrive drive = DriveOf(*configurable, axis);
        dof.enableSpring(axis, IsDriven(drive));
        dof.setStiffness(axis, drive.positionSpring);
        dof.setDamping(axis, drive.positionDamper);
        dof.setEquilibriumPoint(axis, 0);
    }
}

void JointState::LimitDriveForces() {
    auto* configurable = dynamic_cast<ConfigurableJoint*>(joint);
    if (!constraint || !configurable) return;
    auto& dof = static_cast<btGeneric6DofSpring2Constraint&>(*constraint);
    bool calculated = false;
    for (int axis = 0; axis < 6; ++axis) {
        const JointDrive drive = DriveOf(*configurable, axis);
        if (!IsDriven(drive) || drive.maximumForce >= std::numeric_limits<float>::max()) continue;
        if (!calculated) {
            dof.calculateTransforms();
            calculated = true;
        }
        const float offset = std::fabs(axis < 3 ? dof.getRelativePivotPosition(axis) : dof.getAngle(axis - 3));
        float spring = drive.positionSpring;
        if (offset > 0 && spring * offset > drive.maximumForce) spring = std::max(0.0f, drive.maximumForce) / offset;
        dof.setStiffness(axis, spring);
    }
}

void JointState::TearDown() {
    if (constraint) _scene.World().Dynamics().removeConstraint(constraint.get());
    Unlink(own, this);
    Unlink(connected, this);
    constraint.reset();
    own = nullptr;
    connected = nullptr;
}

}  // namespace ballpoint
