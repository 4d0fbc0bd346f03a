/*
 * Keeps a Bullet rigid body in line with its RigidBody. Create makes the body with an empty shape
 * and leaves it outside the world; RebuildShape then chooses the real shape, applies the settings
 * and enters the world. A change of shape, of kind or of resting state takes the body out of the
 * world and puts it back, because Bullet sorts a body by its flags as it is added. Moves are
 * written to the Bullet body first and then carried over to the followers.
 */
#include "engine/physics/internal/BodyState.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

// Drag takes drag * velocity per second off the velocity: one step keeps 1 / (1 + drag * step)
// of it. Bullet's damping d keeps (1 - d)^step, so d is chosen to keep the same per step.
float DragToDamping(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    // With drag 1 and a step of 0.02, kept is 1 / 1.02 = 0.9804. Raised to the power 50 that is
    // about 0.371, so the damping is about 0.629, and Bullet's 0.371^0.02 gives 0.9804 again.
    const float kept = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(kept, 1.0f / step), 0.0f, 1.0f);
}

// A quaternion and its negative are the same rotation, so w may be near 1 or near -1. The origin
// may be off by up to 1e-6, as the length is compared squared.
bool IsIdentity(const btTransform& pose) {
    return pose.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(pose.getRotation().w()) - 1.0f) < 1e-7f;
}

// Bullet scales motion on each axis by these factors, so 0 freezes an axis. FreezePositionY alone
// gives (1, 0, 1).
btVector3 Factors(RigidBodyConstraints constraints, RigidBodyConstraints x, RigidBodyConstraints y, RigidBodyConstraints z) {
    return btVector3(HasAll(constraints, x) ? 0.0f : 1.0f, HasAll(constraints, y) ? 0.0f : 1.0f,
                     HasAll(constraints, z) ? 0.0f : 1.0f);
}

}  // namespace

BodyState::BodyState(PhysicsScene& scene, RigidBody& owner)
    : body(&owner), target(btTransform::getIdentity()), _scene(scene) {}

BodyState::~BodyState() { Destroy(); }

bool BodyState::IsDynamic() const { return dynamic; }

btTransform BodyState::TransformPose() const {
    const Transform& transform = body->GetTransform();
    return ToBullet(transform.Position(), transform.Rotation());
}

void BodyState::Create() {
    _empty = std::make_unique<btEmptyShape>();
    // Mass 0 is just a start: ApplyMass sets the real one once RebuildShape has given the body its
    // shape.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, _empty.get());
    rigid = Pooled<btRigidBody>(_scene.BodyPool(), _scene.BodyPool().Make(info));
    dynamic = !body->IsKinematic();
    rigid->setUserIndex(ActorView::OWNED_BY_BODY);
    rigid->setUserPointer(this);
    const btTransform pose = TransformPose();
    rigid->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose, so both must start equal.
    rigid->setInterpolationWorldTransform(pose);
    rigid->setLinearVelocity(ToBullet(body->_velocity));
    rigid->setAngularVelocity(ToBullet(body->_angularVelocity));
    needsShape = true;
}

void BodyState::RebuildShape() {
    needsShape = false;
    if (!rigid) return;
    // The old compound has to live until the body points at its new shape below; it is freed when
    // this method returns.
    std::unique_ptr<btCompoundShape> previous = std::move(_compound);
    btCollisionShape* shape = _empty.get();
    single = nullptr;
    for (ColliderState* child : children) child->childIndex = -1;
    // One child at the body's own pose can lend its shape directly. One with an offset still needs
    // a compound, since a rigid body has nowhere else to hold that offset. With no children the
    // empty shape stays.
    if (children.size() == 1 && IsIdentity(children.front()->localPose)) {
        shape = children.front()->shape.Shape();
        single = children.front();
    } else if (!children.empty()) {
        _compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (std::size_t i = 0; i < children.size(); ++i) {
            _compound->addChildShape(children[i]->localPose, children[i]->shape.Shape());
            children[i]->childIndex = static_cast<int>(i);
        }
        shape = _compound.get();
    }
    // A body changes shape only outside the world, so that Bullet makes its pairs afresh; what
    // touched it looks again at once.
    if (_inWorld) LeaveWorld();
    rigid->setCollisionShape(shape);
    // Has to follow the shape change, since the inertia and the swept radius are read from the
    // shape, and to precede entering the world, which depends on the flags set here.
    ApplySettings(false);
    EnterWorld();
    for (ColliderState* child : children) _scene.WakeTouching(*child);
}

void BodyState::ApplyMass() {
    int flags = rigid->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!IsDynamic()) {
        // Bullet marks a body static by itself when its mass is set to 0, so the flags are written
        // afterwards. The other way round, a moving kinematic body would be left static.
        rigid->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (resting) flags |= btCollisionObject::CF_STATIC_OBJECT;
        rigid->setCollisionFlags(flags);
    } else {
        // Zero mass means immovable to Bullet, so a dynamic body keeps at least a tiny one.
        const float mass = std::max(body->Mass(), 1e-7f);
        // The empty shape cannot work out an inertia, so a body without colliders uses its mass on
        // each axis.
        btVector3 inertia(mass, mass, mass);
        if (rigid->getCollisionShape() != _empty.get()) rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid->setCollisionFlags(flags);
        rigid->setMassProps(mass, inertia);
    }
    rigid->updateInertiaTensor();
}

void BodyState::ApplySettings(bool kindChanged) {
    if (!rigid) return;
    const bool wasInWorld = _inWorld;
    if (kindChanged && wasInWorld) LeaveWorld();
    dynamic = !body->IsKinematic();
    const PhysicsSettings& settings = _scene.Settings();
    // Mass goes before gravity, because Bullet turns the acceleration into a force with the mass
    // it holds at that moment.
    ApplyMass();
    // Without this flag Bullet would replace the body's own gravity with the world's, which is
    // zero, when a dynamic body is added.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(IsDynamic() && body->UseGravity() ? ToBullet(settings.gravity) : btVector3(0, 0, 0));
    rigid->setDamping(DragToDamping(body->Drag(), _scene.StepLength()),
                      DragToDamping(body->AngularDrag(), _scene.StepLength()));
    const RigidBodyConstraints constraints = body->Constraints();
    rigid->setLinearFactor(Factors(constraints, RigidBodyConstraints::FreezePositionX,
                                   RigidBodyConstraints::FreezePositionY, RigidBodyConstraints::FreezePositionZ));
    rigid->setAngularFactor(Factors(constraints, RigidBodyConstraints::FreezeRotationX,
                                    RigidBodyConstraints::FreezeRotationY, RigidBodyConstraints::FreezeRotationZ));
    // Zero switches the sweep off. Otherwise a body that moves more than half its bounding radius
    // in one step is swept as a sphere of that size: a radius of 0.4 gives 0.2 for both.
    float ccd = 0;
    if (IsDynamic() && body->CollisionDetection() != CollisionDetectionMode::Discrete) {
        btVector3 center;
        btScalar radius = 0;
        rigid->getCollisionShape()->getBoundingSphere(center, radius);
        ccd = radius * 0.5f;
    }
    rigid->setCcdMotionThreshold(ccd);
    rigid->setCcdSweptSphereRadius(ccd);
    rigid->setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
    // Bullet by default multiplies the values of the two bodies that touch, so each carries the
    // square root: for a setting of 0.64, 0.8 * 0.8 gives 0.64 back. Bounciness works the same
    // way.
    rigid->setFriction(std::sqrt(std::max(settings.friction, 0.0f)));
    rigid->setRestitution(std::sqrt(std::max(settings.bounciness, 0.0f)));
    // A body that changed kind starts still: velocity, forces and any waiting target belong to the
    // old kind and would otherwise carry over.
    if (kindChanged) {
        resting = true;
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->clearForces();
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        hasTarget = false;
    }
    if (kindChanged && wasInWorld) EnterWorld();
    _scene.UpdateDynamicList(*this);
}

void BodyState::EnterWorld() {
    if (_inWorld || !rigid) return;
    _scene.World().Dynamics().addRigidBody(rigid.get());
    _inWorld = true;
    // Resting kinematic pieces sleep; moving ones are awake so that Bullet gives them the
    // velocity of their moves.
    if (IsDynamic() || !resting) {
        Wake();
    } else {
        rigid->setActivationState(ISLAND_SLEEPING);
    }
    _scene.UpdateDynamicList(*this);
}

void BodyState::LeaveWorld() {
    if (!_inWorld) return;
    _scene.World().Dynamics().removeRigidBody(rigid.get());
    _inWorld = false;
    _scene.UpdateDynamicList(*this);
}

bool BodyState::InWorld() const { return _inWorld; }

void BodyState::Teleport(const btTransform& pose) {
    if (!rigid) return;
    rigid->setWorldTransform(pose);
    // Moving this pose along with the world pose keeps the jump from being read as a velocity.
    rigid->setInterpolationWorldTransform(pose);
    Wake();
    if (!IsDynamic()) {
        // Awake for a while, so that what it now touches (triggers too) is found; what rested on
        // it must notice that it went.
        _scene.KeepAwake(*this);
        for (ColliderState* child : children) _scene.WakeTouching(*child);
    }
    // The world does not refresh the boxes of objects at rest, so the new place is reported to the
    // broadphase here.
    if (_inWorld) _scene.World().Dynamics().updateSingleAabb(rigid.get());
    PlaceFollowers();
}

void BodyState::SetResting(bool rest) {
    if (!rigid || IsDynamic() || resting == rest) return;
    const bool wasInWorld = _inWorld;
    if (wasInWorld) LeaveWorld();
    // ApplyMass reads this field to choose the static flag, so it changes first, while the body is
    // outside the world.
    resting = rest;
    ApplyMass();
    if (wasInWorld) EnterWorld();
    // Re-entering forgets the contacts: bodies touching it must look again at once.
    for (ColliderState* child : children) _scene.WakeTouching(*child);
}

void BodyState::Wake() {
    if (rigid) _scene.World().Wake(*rigid);
}

void BodyState::PlaceFollowers() {
    // The Bullet body must exist here. Each follower's pose is its local pose carried by the
    // body's current world pose.
    for (ColliderState* follower : followers) {
        if (!follower->object) continue;
        const btTransform pose = rigid->getWorldTransform() * follower->localPose;
        follower->object->setWorldTransform(pose);
        follower->object->setInterpolationWorldTransform(pose);
        _scene.World().Dynamics().updateSingleAabb(follower->object.get());
    }
}

void BodyState::Destroy() {
    if (!rigid) return;
    // The order matters: the body leaves the world before it is released, and is released before
    // the shapes it points to. A second call returns early, so the destructor may follow an
    // explicit Destroy.
    LeaveWorld();
    rigid.reset();
    _compound.reset();
    _empty.reset();
    single = nullptr;
}

void BodyState::TransformChanged(Transform&) { _scene.BodyMoved(*this); }

}  // namespace ballpoint
