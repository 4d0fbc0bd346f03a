/*
 * Keeps Bullet's world in line with the colliders, rigid bodies and joints of the scene. Most
 * changes only set flags on a component's state and queue it; Flush then applies them in an order
 * where each stage can rely on the one before. Step flushes, moves kinematic bodies to their
 * targets, advances Bullet, writes the new poses to the transforms and sends contact callbacks
 * last. Queues and lists hold raw pointers to states, so a state that leaves is cut off from its
 * component but stays allocated until the end of a Flush that runs outside those callbacks.
 */
#include "engine/physics/internal/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/JointState.h"

namespace ballpoint {

namespace {

// Stands as the step length until Step is called with another one, which makes the bodies apply
// their settings again.
constexpr float DEFAULT_STEP = 1.0f / 72.0f;
// A kinematic body rests again this many steps after its last physics move.
constexpr std::int64_t KINEMATIC_REST_STEPS = 72;

// Removes in constant time by moving the last state into the gap, so the order is not kept. Taking
// slot 1 out of four moves the state from slot 3 to slot 1 and updates its slot. Ownership passes
// to the left list, so raw pointers stay valid for now.
template <class State>
void TakeOut(std::vector<std::unique_ptr<State>>& states, State& state, std::vector<std::unique_ptr<State>>& left) {
    const std::size_t slot = state.slot;
    left.push_back(std::move(states[slot]));
    if (slot + 1 != states.size()) {
        states[slot] = std::move(states.back());
        states[slot]->slot = slot;
    }
    states.pop_back();
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Positions closer than 1e-6 count as equal, as the lengths are compared squared. The outer fabs
// is the tolerance; the inner one is there because a quaternion and its negative are the same
// rotation, with a dot product of -1.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// The collider's own object comes first, then the one of its body. The result is null while the
// collider is not in the world or its body is not created.
btCollisionObject* ObjectOf(ColliderState* state) {
    if (!state) return nullptr;
    if (state->object) return state->object.get();
    if (state->body && state->body->rigid) return state->body->rigid.get();
    return nullptr;
}

}  // namespace

PhysicsScene::PhysicsScene(const PhysicsSettings& settings)
    : _settings(settings),
      _world(std::make_unique<BulletWorld>(_settings, _rules)),
      _contacts(std::make_unique<ContactTracker>(*this)),
      _stepLength(DEFAULT_STEP) {}

PhysicsScene::~PhysicsScene() {
    // Components that outlive the module forget it; Bullet objects go before the world.
    for (auto& joint : _jointStates) {
        if (joint->joint) joint->joint->_state = nullptr;
        // Constraints go first, because a Bullet constraint refers to the rigid bodies it joins.
        joint->TearDown();
    }
    for (auto& collider : _colliders) {
        if (collider->collider) {
            collider->collider->GetTransform().RemoveWatcher(*collider);
            collider->collider->_state = nullptr;
        }
        if (collider->object) _world->Dynamics().removeCollisionObject(collider->object.get());
        collider->object.reset();
    }
    for (auto& body : _bodies) {
        if (body->body) {
            body->body->GetTransform().RemoveWatcher(*body);
            body->body->_state = nullptr;
        }
        body->Destroy();
    }
    // This list points into _bodies, so it is emptied before the states are freed.
    _dynamicBodies.clear();
    _jointStates.clear();
    _leftJoints.clear();
    _bodies.clear();
    _leftBodies.clear();
    _colliders.clear();
    _leftColliders.clear();
}

// Bullet stores gravity in each rigid body, so the listed dynamic bodies must be given the new
// value one by one. Those that do not use gravity get zero.
void PhysicsScene::SetGravity(Vector3 gravity) {
    _settings.gravity = gravity;
    for (BodyState* body : _dynamicBodies) {
        body->rigid->setGravity(body->body->UseGravity() ? ToBullet(gravity) : btVector3(0, 0, 0));
    }
}

void PhysicsScene::SetLayerCollision(int layerA, int layerB, bool collide) {
    // An unchanged rule returns early, which spares the cost of dropping all pairs and waking all
    // dynamic bodies.
    if (_rules.LayersCollide(layerA, layerB) == collide) return;
    _rules.SetLayerCollision(layerA, layerB, collide);
    // Pairs made under the old matrix are made again; resting bodies wake so that they are.
    _world->CleanAllPairs();
    for (BodyState* body : _dynamicBodies) body->Wake();
}

// The rule is stored by serial, so it can be set while a collider has no state. Only colliders
// present in the world have pairs to drop, and waking them makes the new rule take effect on
// resting contacts.
void PhysicsScene::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (_rules.IsIgnored(a.Serial(), b.Serial()) == ignore) return;
    _rules.Ignore(a.Serial(), b.Serial(), ignore);
    for (ColliderState* state : {a._state, b._state}) {
        if (btCollisionObject* object = ObjectOf(state)) {
            _world->CleanPairs(*object);
            _world->Wake(*object);
        }
    }
}

// ---- Components coming and going ----

void PhysicsScene::Add(Collider& collider) {
    auto state = std::make_unique<ColliderState>(*this, collider);
    // The slot must match the index in the vector, as TakeOut relies on it. The state itself is on
    // the heap, so pointers to it survive when the vector grows.
    state->slot = _colliders.size();
    collider._state = state.get();
    collider.GetTransform().AddWatcher(*state);
    Queue(*state);
    _colliders.push_back(std::move(state));
}

// Contacts and placement are undone while the state still knows its collider. The state may remain
// in the queue; the null collider tells Flush to skip it.
void PhysicsScene::Remove(Collider& collider) {
    ColliderState* state = collider._state;
    if (!state) return;
    collider._state = nullptr;
    collider.GetTransform().RemoveWatcher(*state);
    _contacts->Forget(*state);
    Unplace(*state);
    state->collider = nullptr;
    TakeOut(_colliders, *state, _leftColliders);
}

void PhysicsScene::ShapeChanged(Collider& collider) {
    if (!collider._state) return;
    collider._state->needsShape = true;
    // The new shape may turn out to have the same geometry. Setting moved as well makes Place
    // apply the pose in that case instead of doing nothing.
    collider._state->moved = true;
    Queue(*collider._state);
}

void PhysicsScene::TriggerChanged(Collider& collider) {
    ColliderState* state = collider._state;
    if (!state) return;
    // A solid collider and a trigger are placed differently; what it touched is forgotten.
    _contacts->Forget(*state);
    Unplace(*state);
    state->needsPlacement = true;
    Queue(*state);
}

// Remove leaves the collision rules alone, so an ignored pair outlasts a collider that leaves and
// comes back. This call hands its serial to the rules to be forgotten.
void PhysicsScene::Forget(Collider& collider) { _rules.Forget(collider.Serial()); }

// No Bullet body exists until the next Flush, which creates it and claims the colliders below it.
void PhysicsScene::Add(RigidBody& body) {
    auto state = std::make_unique<BodyState>(*this, body);
    state->slot = _bodies.size();
    body._state = state.get();
    body.GetTransform().AddWatcher(*state);
    Queue(*state);
    _bodies.push_back(std::move(state));
}

void PhysicsScene::Remove(RigidBody& body) {
    BodyState* state = body._state;
    if (!state) return;
    // Cleared first so that NearestBody no longer finds this body and its colliders go to the next
    // one up, if there is one.
    body._state = nullptr;
    body.GetTransform().RemoveWatcher(*state);
    // Constraints must be gone before the Bullet body they refer to is destroyed further down.
    DropJointsOf(*state);
    // Its colliders become static, or join a body further up, at the next flush.
    for (ColliderState* child : std::vector<ColliderState*>(state->children)) {
        // The links are cut directly rather than through Unplace, which would queue the leaving
        // body for a rebuild.
        child->body = nullptr;
        child->childIndex = -1;
        child->needsPlacement = true;
        Queue(*child);
    }
    for (ColliderState* follower : std::vector<ColliderState*>(state->followers)) {
        // A follower has its own object in the world, unlike a child, so that object must be taken
        // out. Place makes a new one at the next Flush.
        if (follower->object) _world->Dynamics().removeCollisionObject(follower->object.get());
        follower->object.reset();
        follower->body = nullptr;
        follower->needsPlacement = true;
        Queue(*follower);
    }
    state->children.clear();
    state->followers.clear();
    state->single = nullptr;
    // These lists hold raw pointers and outlive the state, so it is taken out of them here.
    Erase(_movedKinematics, state);
    Erase(_movingKinematics, state);
    Erase(_targets, state);
    state->Destroy();
    state->body = nullptr;
    state->dynamic = false;
    // With body now null, the state no longer qualifies as dynamic and this call takes it off the
    // list that Step walks.
    UpdateDynamicList(*state);
    TakeOut(_bodies, *state, _leftBodies);
}

void PhysicsScene::KindChanged(RigidBody& body) {
    BodyState* state = body._state;
    if (!state || !state->rigid) return;
    state->ApplySettings(true);
    // Followers pair according to their body's kind: they re-enter the world as well.
    for (ColliderState* follower : state->followers) {
        if (!follower->object) continue;
        _world->Dynamics().removeCollisionObject(follower->object.get());
        _world->Dynamics().addCollisionObject(follower->object.get());
    }
}

void PhysicsScene::SettingsChanged(RigidBody& body) {
    if (body._state) body._state->ApplySettings(false);
}

void PhysicsScene::Add(Joint& joint) {
    auto state = std::make_unique<JointState>(*this, joint);
    state->slot = _jointStates.size();
    joint._state = state.get();
    Queue(*state);
    _jointStates.push_back(std::move(state));
}

void PhysicsScene::Remove(Joint& joint) {
    JointState* state = joint._state;
    if (!state) return;
    joint._state = nullptr;
    state->TearDown();
    state->joint = nullptr;
    TakeOut(_jointStates, *state, _leftJoints);
}

// A structural change needs a new constraint, while others only need the settings applied. When
// both are pending, Flush builds.
void PhysicsScene::Changed(Joint& joint, bool structure) {
    JointState* state = joint._state;
    if (!state) return;
    if (structure) state->needsBuild = true;
    state->needsSettings = true;
    Queue(*state);
}

void PhysicsScene::ColliderMoved(ColliderState& state) {
    // Writing a simulated pose to a body's transform also moves the objects below it. Those
    // reports are ignored for colliders of that body, but a collider of another body further down
    // is still queued.
    if (_writingBack && state.body == _writingBack) return;
    state.moved = true;
    Queue(state);
}

void PhysicsScene::BodyMoved(BodyState& state) {
    if (_writingBack == &state) return;
    state.moved = true;
    Queue(state);
}

// Brings the list in line with the body's present state and can be called at any time;
// dynamicIndex is -1 while the body is not listed.
void PhysicsScene::UpdateDynamicList(BodyState& state) {
    const bool listed = state.dynamicIndex >= 0;
    const bool wanted = state.body && state.rigid && state.InWorld() && state.IsDynamic();
    if (listed == wanted) return;
    if (wanted) {
        state.dynamicIndex = static_cast<int>(_dynamicBodies.size());
        // Starting as active makes the first step write the pose back even if the body falls
        // asleep in that step.
        state.wasActive = true;
        _dynamicBodies.push_back(&state);
        return;
    }
    const auto slot = static_cast<std::size_t>(state.dynamicIndex);
    // The last entry fills the gap: removing index 0 of three moves index 2 to 0. If the body is
    // itself the last, it is written onto itself, so its index may be set to -1 only after this.
    _dynamicBodies[slot] = _dynamicBodies.back();
    _dynamicBodies[slot]->dynamicIndex = static_cast<int>(slot);
    _dynamicBodies.pop_back();
    state.dynamicIndex = -1;
}

void PhysicsScene::WakeTouching(const ColliderState& state) { _contacts->WakePartners(state); }

// The flag keeps a state in the queue once, however many changes it gets. Flush clears it before
// handling the state, so it can be queued again from there.
void PhysicsScene::Queue(ColliderState& state) {
    if (state.queued) return;
    state.queued = true;
    _queuedColliders.push_back(&state);
}

void PhysicsScene::Queue(BodyState& state) {
    if (state.queued) return;
    state.queued = true;
    _queuedBodies.push_back(&state);
}

void PhysicsScene::Queue(JointState& state) {
    if (state.queued) return;
    state.queued = true;
    _queuedJoints.push_back(&state);
}

// Looks on the collider's own object first, then up through the parents. A rigid body without a
// state is passed over, and a character never belongs to a body.
BodyState* PhysicsScene::NearestBody(const Collider& collider) const {
    if (collider.IsCharacter()) return nullptr;
    for (const SceneObject* object = &collider.Owner(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->_state) return body->_state;
        }
    }
    return nullptr;
}

// ---- Flush ----

void PhysicsScene::Flush() {
    if (_queuedBodies.empty() && _queuedColliders.empty() && _queuedJoints.empty() && _leftColliders.empty() &&
        _leftBodies.empty() && _leftJoints.empty()) {
        return;
    }
    // 1. New bodies, and the colliders already placed that now belong to them.
    bool bodyCreated = false;
    // The queue is read but not emptied, because stage 3 needs the same bodies again for their
    // pose and shape. Creating them first lets Place attach colliders to a body that exists.
    for (std::size_t i = 0; i < _queuedBodies.size(); ++i) {
        BodyState* body = _queuedBodies[i];
        if (!body->body || body->rigid) continue;
        body->Create();
        AdoptSubtree(*body);
        bodyCreated = true;
    }
    // A new body may be the end that a waiting joint lacks, so the waiting joints are tried again
    // in stage 4.
    if (bodyCreated) {
        for (auto& joint : _jointStates) {
            if (joint->waiting) {
                joint->needsBuild = true;
                Queue(*joint);
            }
        }
    }
    // 2. Colliders: placed anew when their body or shape changed, else moved.
    std::vector<ColliderState*> colliders;
    // Swapping gives this stage a fixed list to walk, while anything queued meanwhile goes into a
    // fresh one. Place can queue bodies, which is why their queue is taken only after this stage.
    colliders.swap(_queuedColliders);
    for (ColliderState* state : colliders) {
        state->queued = false;
        // The state of a collider that left is still allocated, as the left lists are emptied at
        // the end, so reading it here is valid.
        if (!state->collider) continue;
        Place(*state);
    }
    // 3. Bodies: teleported when their transform was set, rebuilt when their colliders changed.
    std::vector<BodyState*> bodies;
    bodies.swap(_queuedBodies);
    for (BodyState* body : bodies) {
        body->queued = false;
        if (!body->body || !body->rigid) continue;
        if (body->moved) {
            body->moved = false;
            body->Teleport(body->TransformPose());
        }
        if (body->needsShape) body->RebuildShape();
    }
    // 4. Joints.
    std::vector<JointState*> joints;
    joints.swap(_queuedJoints);
    for (JointState* joint : joints) {
        joint->queued = false;
        if (!joint->joint) continue;
        if (joint->needsBuild) {
            joint->Build();
        } else if (joint->needsSettings) {
            joint->ApplySettings();
        }
    }
    _retiredShapes.clear();
    // Callbacks being sent still point at the states of what left during them.
    if (_dispatching) return;
    _leftColliders.clear();
    _leftBodies.clear();
    _leftJoints.clear();
}

// Finds colliders that were static, or belonged to a body higher up, before this one came. A
// collider below a nested rigid body keeps that nearer body and is not queued.
void PhysicsScene::AdoptSubtree(BodyState& body) {
    for (Collider* collider : body.body->Owner().GetComponentsInChildren<Collider>()) {
        ColliderState* state = collider->_state;
        if (!state || state->body == &body || NearestBody(*collider) != &body) continue;
        state->needsPlacement = true;
        Queue(*state);
    }
}

// Compares the collider with what is in the world and does as little as it can. With the same
// shape and body, it at most moves it. Otherwise it is taken out and comes back as part of its
// body's shape, if solid and under a body, or as an object of its own.
void PhysicsScene::Place(ColliderState& state) {
    Collider& collider = *state.collider;
    state.trigger = collider.IsTrigger() && !state.character;
    state.layer = collider.Owner().Layer();
    BodyState* nearest = NearestBody(collider);
    const ScaledShape scaled = ScaledShape::From(collider.Shape(), state.CurrentScale());
    // Bullet does not support moving concave triangle meshes, so a mesh under a body is built as
    // its convex hull. Because this is part of the comparison below, gaining or losing a body also
    // rebuilds the shape.
    const bool asHull = nearest != nullptr && scaled.kind == ColliderShape::Kind::Mesh && !scaled.convex;
    const bool shapeDiffers =
        !state.shape.Shape() || !scaled.SameGeometry(state.shape.Scaled()) || state.shape.BuiltConvex() != asHull;
    const bool placementDiffers = state.needsPlacement || !state.IsPlaced() || nearest != state.body;
    const bool moved = state.moved;
    // Cleared before the early returns, so that finished work is not repeated at the next Flush.
    state.needsPlacement = false;
    state.needsShape = false;
    state.moved = false;
    if (!shapeDiffers && !placementDiffers) {
        if (moved) ApplyMove(state);
        return;
    }
    Unplace(state);
    if (shapeDiffers) {
        // The old shape may still be what a body points at until that body is rebuilt below.
        _retiredShapes.push_back(std::move(state.shape));
        state.shape = BuiltShape::Build(scaled, _settings, asHull);
        if (asHull && !state.hullLogged) {
            state.hullLogged = true;
            Log::Error("The mesh collider on '" + collider.Owner().Name() +
                       "' belongs to a rigid body; it collides as its convex hull.");
        }
    }
    btCollisionShape* shape = state.shape.Shape();
    // A shape that could not be built leaves the collider out of the world, as Unplace has already
    // removed the old one.
    if (!shape) return;
    shape->setUserPointer(&state);
    const btTransform pose = state.WorldPose();

    if (nearest && !state.IsTrigger()) {
        state.body = nearest;
        // The pose relative to the body: with the body at x = 10 and the collider at x = 12, both
        // unrotated, it is x = 2. The body's shape is rebuilt from its children in stage 3 of
        // Flush.
        state.localPose = nearest->TransformPose().inverse() * pose;
        nearest->children.push_back(&state);
        nearest->needsShape = true;
        Queue(*nearest);
        return;
    }
    Pooled<btCollisionObject> object(_objectPool, _objectPool.Make());
    object->setCollisionShape(shape);
    object->setUserIndex(ActorView::OWNED_BY_COLLIDER);
    object->setUserPointer(&state);
    // By default Bullet multiplies the values of two touching objects, so each gets the square
    // root: a setting of 0.36 gives 0.6 here, and 0.6 times 0.6 is 0.36 again. Negative settings
    // count as 0, since their root is not a number.
    object->setFriction(std::sqrt(std::max(_settings.friction, 0.0f)));
    object->setRestitution(std::sqrt(std::max(_settings.bounciness, 0.0f)));
    int flags = 0;
    if (state.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btTransform placed = pose;
    if (nearest) {
        // A trigger that follows its body.
        state.body = nearest;
        state.localPose = nearest->TransformPose().inverse() * pose;
        // The Bullet body's own pose is used because it can differ from the transform until stage
        // 3 teleports the body.
        placed = nearest->rigid->getWorldTransform() * state.localPose;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        nearest->followers.push_back(&state);
    } else if (state.IsCharacter()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    object->setWorldTransform(placed);
    object->setInterpolationWorldTransform(placed);
    state.object = std::move(object);
    _world->Dynamics().addCollisionObject(state.object.get());
    if ((flags & btCollisionObject::CF_STATIC_OBJECT) && !state.IsTrigger()) {
        // Bullet skips a pair when neither object is active, so a sleeping static collider does
        // not cause checks against resting bodies.
        state.object->setActivationState(ISLAND_SLEEPING);
    } else {
        // Sensors and capsules are checked against sleeping bodies every step: a resting piece
        // made inside a fixed trigger enters it, though neither ever moves.
        state.object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Undoes whichever placement the collider has and does nothing much if it has none. Its state can
// then be placed afresh.
void PhysicsScene::Unplace(ColliderState& state) {
    if (state.object) {
        if (state.body) Erase(state.body->followers, &state);
        _world->Dynamics().removeCollisionObject(state.object.get());
        state.object.reset();
    } else if (state.body) {
        if (state.body->single == &state) state.body->single = nullptr;
        Erase(state.body->children, &state);
        state.body->needsShape = true;
        // A body that slept on the removed shape would stay where it is, so it is woken to react
        // to the loss.
        if (state.body->rigid) state.body->Wake();
        Queue(*state.body);
    }
    state.body = nullptr;
    state.childIndex = -1;
}

// A free collider is moved in the world directly. One with a body is compared by its pose relative
// to that body, and a change moves the trigger or has the body's shape rebuilt.
void PhysicsScene::ApplyMove(ColliderState& state) {
    state.layer = state.collider->Owner().Layer();
    const btTransform pose = state.WorldPose();
    if (!state.body) {
        if (!state.object) return;
        state.object->setWorldTransform(pose);
        state.object->setInterpolationWorldTransform(pose);
        _world->Dynamics().updateSingleAabb(state.object.get());
        // Bodies asleep on this collider would otherwise hang in the air after it has moved away.
        WakeTouching(state);
        return;
    }
    const btTransform local = state.body->TransformPose().inverse() * pose;
    // Moving a whole object also reports its colliders as moved. If the body goes from x = 10 to
    // 20 and the collider from 12 to 22, the relative pose is still 2 and no rebuild is needed.
    if (SamePose(local, state.localPose)) return;
    state.localPose = local;
    if (state.object) {
        const btTransform placed = state.body->rigid->getWorldTransform() * local;
        state.object->setWorldTransform(placed);
        state.object->setInterpolationWorldTransform(placed);
        _world->Dynamics().updateSingleAabb(state.object.get());
        return;
    }
    state.body->needsShape = true;
    Queue(*state.body);
}

// Walks a copy, so the loop holds even if tearing a joint down changes the body's list. Marked as
// waiting, the joints are tried again when Flush next creates a body.
void PhysicsScene::DropJointsOf(BodyState& body) {
    for (JointState* joint : std::vector<JointState*>(body.joints)) {
        joint->TearDown();
        joint->waiting = true;
    }
}

// ---- Step ----

void PhysicsScene::Step(float seconds) {
    if (seconds != _stepLength && seconds > 0) {
        _stepLength = seconds;
        for (auto& body : _bodies) body->ApplySettings(false);
    }
    Flush();
    RestIdleKinematics();

    // A dynamic body jumps to its target. A kinematic one is moved as part of the step, so that it
    // pushes what it meets with the speed of the move.
    for (BodyState* body : std::vector<BodyState*>(_targets)) {
        // Cleared even for a body that is skipped, so that a later Move can list it again.
        body->hasTarget = false;
        if (!body->body || !body->rigid) continue;
        if (body->IsDynamic()) {
            body->Teleport(body->target);
            continue;
        }
        // Bullet derives a moving kinematic body's velocity from this move during the step.
        body->SetResting(false);
        KeepAwake(*body);
        body->rigid->setWorldTransform(body->target);
        body->Wake();
        _movedKinematics.push_back(body);
    }
    _targets.clear();
    for (auto& joint : _jointStates) joint->LimitDriveForces();
    // Stored now because the solver changes the velocities during the step, and the values from
    // before the contacts would be lost.
    for (BodyState* body : _dynamicBodies) body->velocityBefore = FromBullet(body->rigid->getLinearVelocity());

    _world->Step(seconds);

    for (std::size_t i = 0; i < _dynamicBodies.size(); ++i) {
        BodyState& body = *_dynamicBodies[i];
        const bool active = body.rigid->isActive();
        if (active) {
            const btVector3 spin = body.rigid->getAngularVelocity();
            const float limit = body.body->MaxAngularVelocity();
            // Scaling the whole vector keeps the axis of the spin: with a limit of 7, a spin of 14
            // is halved.
            if (spin.length2() > limit * limit) body.rigid->setAngularVelocity(spin * (limit / spin.length()));
        }
        // A body that fell asleep in this step is written once more, so that its transform ends at
        // the final pose. After that, sleeping bodies cost no writes.
        if (active || body.wasActive) WriteBack(body);
        body.wasActive = active;
    }
    // Kinematic bodies are not in the dynamic list, so those moved in this step are written back
    // here.
    for (BodyState* body : _movedKinematics) {
        if (body->body && body->rigid) WriteBack(*body);
    }
    _movedKinematics.clear();
    ++_stepCount;

    _contacts->Gather();
    // Callbacks run after the poses are written, so they see the transforms of this step. If one
    // of them causes a Flush, this flag keeps the states that left until a later one.
    _dispatching = true;
    _contacts->Dispatch();
    _dispatching = false;
}

// Takes effect in the next Step. Several calls before it leave one list entry, and the last target
// wins.
void PhysicsScene::Move(RigidBody& body, const btTransform& target) {
    BodyState* state = body._state;
    if (!state) return;
    state->target = target;
    if (!state->hasTarget) {
        state->hasTarget = true;
        _targets.push_back(state);
    }
}

// Before the step, so that the contacts of a body that re-enters the world are made afresh in
// this very step rather than missed by this step's callbacks.
void PhysicsScene::RestIdleKinematics() {
    // Bodies that stay are packed to the front in place. One last moved at step count 10 is still
    // kept at 81 and is handled at 82, when the difference reaches 72.
    std::size_t kept = 0;
    for (BodyState* body : _movingKinematics) {
        if (_stepCount - body->lastMovedStep < KINEMATIC_REST_STEPS && body->body && !body->IsDynamic()) {
            _movingKinematics[kept++] = body;
            continue;
        }
        // Cleared for bodies that became dynamic or left as well, since a set flag would stop
        // KeepAwake from listing them again.
        body->inMovingList = false;
        if (!body->body || !body->rigid || body->IsDynamic()) continue;
        if (body->resting) {
            body->rigid->setActivationState(ISLAND_SLEEPING);
        } else {
            body->SetResting(true);
        }
    }
    _movingKinematics.resize(kept);
}

// Renews the time of the last move, and lists the body if it is not listed yet. A body moved in
// every step therefore never rests.
void PhysicsScene::KeepAwake(BodyState& body) {
    body.lastMovedStep = _stepCount;
    if (body.inMovingList) return;
    body.inMovingList = true;
    _movingKinematics.push_back(&body);
}

void PhysicsScene::WriteBack(BodyState& body) {
    const btTransform& pose = body.rigid->getWorldTransform();
    Transform& transform = body.body->GetTransform();
    // While this is set, ColliderMoved and BodyMoved ignore this body. Otherwise its own simulated
    // pose would come back as a teleport at the next Flush.
    _writingBack = &body;
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Reading the poses back re-arms the watchers that were told of this write.
    (void)transform.LocalToWorldMatrix();
    // The collider can be read without a check, because Remove takes it out of its body's lists
    // before clearing the pointer.
    for (ColliderState* child : body.children) (void)child->collider->GetTransform().LocalToWorldMatrix();
    for (ColliderState* follower : body.followers) (void)follower->collider->GetTransform().LocalToWorldMatrix();
    _writingBack = nullptr;
    body.PlaceFollowers();
    // Refreshes the bounds for the new pose, so that queries made between steps find the body
    // where it now is.
    _world->Dynamics().updateSingleAabb(body.rigid.get());
}

// Counts Bullet objects, not colliders: the solid colliders of one body share its object, while
// triggers under it have their own.
std::size_t PhysicsScene::CollisionObjectCount() const {
    return static_cast<std::size_t>(_world->Dynamics().getNumCollisionObjects());
}

std::size_t PhysicsScene::TouchingPairCount() const { return _contacts->TouchingCount(); }

}  // namespace ballpoint
