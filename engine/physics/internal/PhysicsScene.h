#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/internal/BuiltShape.h"
#include "engine/physics/internal/CollisionRules.h"
#include "engine/physics/internal/SlabPool.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ballpoint {

class BodyState;
class BulletWorld;
class Collider;
class ColliderState;
class ContactTracker;
class Joint;
class JointState;
class RigidBody;

// Everything the physics module keeps: the Bullet world, the states of enabled components, and
// the work deferred to the next flush. Components report changes here; nothing scans all
// pieces per step, so resting pieces cost only what Bullet itself spends on them.
//
// A flush (before every step and query) brings in new bodies, places new or moved colliders,
// applies transform changes, rebuilds body shapes and joints, in that order. States of
// components that left are kept until the end of the next flush outside the sending of contact
// callbacks, so that nothing that may still point at them (Bullet shapes, pending callbacks)
// dangles.
class PhysicsScene {
public:
    explicit PhysicsScene(const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    const PhysicsSettings& Settings() const { return _settings; }
    BulletWorld& World() { return *_world; }
    const BulletWorld& World() const { return *_world; }
    CollisionRules& Rules() { return _rules; }
    const CollisionRules& Rules() const { return _rules; }
    float StepLength() const { return _stepLength; }

    Vector3 Gravity() const { return _settings.gravity; }
    void SetGravity(Vector3 gravity);
    bool QueriesHitTriggers() const { return _settings.queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _settings.queriesHitTriggers = hit; }
    void SetLayerCollision(int layerA, int layerB, bool collide);
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ShapeChanged(Collider& collider);
    void TriggerChanged(Collider& collider);
    void Forget(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void KindChanged(RigidBody& body);
    void SettingsChanged(RigidBody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void Changed(Joint& joint, bool structure);

    // Called by the states' transform watchers.
    void ColliderMoved(ColliderState& state);
    void BodyMoved(BodyState& state);
    // Keeps the list of dynamic bodies whose poses are written back.
    void UpdateDynamicList(BodyState& state);
    // Wakes the bodies touching this collider (it moved away or left).
    void WakeTouching(const ColliderState& state);

    void Flush();
    void Step(float seconds);
    // A physics move, carried out at the next step.
    void Move(RigidBody& body, const btTransform& target);
    // A kinematic body that moved stays awake for a while, then rests again.
    void KeepAwake(BodyState& body);

    // The nearest enabled rigid body at or above the collider's object.
    BodyState* NearestBody(const Collider& collider) const;

    // Bullet's bodies and objects are made here, side by side.
    SlabPool<btRigidBody>& BodyPool() { return _bodyPool; }
    SlabPool<btCollisionObject>& ObjectPool() { return _objectPool; }

    std::size_t CollisionObjectCount() const;
    std::size_t TouchingPairCount() const;

private:
    void Queue(ColliderState& state);
    void Queue(BodyState& state);
    void Queue(JointState& state);
    void Place(ColliderState& state);
    void Unplace(ColliderState& state);
    void ApplyMove(ColliderState& state);
    void AdoptSubtree(BodyState& body);
    void WriteBack(BodyState& body);
    void DropJointsOf(BodyState& body);
    void RestIdleKinematics();

    PhysicsSettings _settings;
    CollisionRules _rules;
    std::unique_ptr<BulletWorld> _world;
    std::unique_ptr<ContactTracker> _contacts;
    SlabPool<btRigidBody> _bodyPool;
    SlabPool<btCollisionObject> _objectPool;
    float _stepLength;

    std::vector<ColliderState*> _queuedColliders;
    std::vector<BodyState*> _queuedBodies;
    std::vector<JointState*> _queuedJoints;
    std::vector<BodyState*> _dynamicBodies;
    std::vector<BodyState*> _movedKinematics;
    std::vector<BodyState*> _targets;
    std::vector<BodyState*> _movingKinematics;
    std::int64_t _stepCount = 0;
    // Shapes replaced during a flush, kept until the bodies pointing at them are rebuilt.
    std::vector<BuiltShape> _retiredShapes;
    std::vector<std::unique_ptr<ColliderState>> _colliders;
    std::vector<std::unique_ptr<BodyState>> _bodies;
    std::vector<std::unique_ptr<JointState>> _jointStates;
    // States of components that left, freed at the end of the next flush.
    std::vector<std::unique_ptr<ColliderState>> _leftColliders;
    std::vector<std::unique_ptr<BodyState>> _leftBodies;
    std::vector<std::unique_ptr<JointState>> _leftJoints;
    BodyState* _writingBack = nullptr;
    bool _dispatching = false;
};

}  // namespace ballpoint
