#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/core/Transform.h"
#include "engine/physics/internal/SlabPool.h"

class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace ballpoint {

class ColliderState;
class JointState;
class PhysicsScene;
class RigidBody;
struct PhysicsSettings;

// The physics side of one enabled rigid body: its Bullet body, the colliders that make up its
// shape, the triggers that follow it and the joints that hold it.
class BodyState final : public TransformWatcher {
public:
    BodyState(PhysicsScene& scene, RigidBody& body);
    ~BodyState();
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;

    PhysicsScene& Scene() const { return _scene; }

    RigidBody* body;  // none once the body has left
    Pooled<btRigidBody> rigid;
    std::vector<ColliderState*> children;   // solid colliders, in child order of the compound
    std::vector<ColliderState*> followers;  // triggers that follow the body
    std::vector<JointState*> joints;        // joints that hold this body, either end
    ColliderState* single = nullptr;        // the one child whose own shape is the body's shape
    bool dynamic = false;                   // not kinematic, as last applied

    bool queued = false;
    bool needsShape = true;
    bool moved = false;
    bool wasActive = false;
    std::size_t slot = 0;  // in the scene's list of states
    int dynamicIndex = -1;  // in the scene's list of dynamic bodies
    bool hasTarget = false; // a physics move waits for the next step
    btTransform target;
    // A kinematic body rests (Bullet counts it as static, so its per-body passes skip it) until
    // physics moves move it; a while after the last one it rests again.
    bool resting = true;
    bool inMovingList = false;
    std::int64_t lastMovedStep = 0;
    Vector3 velocityBefore;  // at the start of the last step, as it met what it touched

    bool IsDynamic() const;
    bool InWorld() const;
    btTransform TransformPose() const;

    // Makes the Bullet body (at the transform's pose, with no shape yet) and puts it in the world.
    void Create();
    // Gives the body the shape of its children and the mass and settings that go with it.
    void RebuildShape();
    // Applies mass, gravity, damping, constraints and detection mode; re-enters the world when the
    // kind (kinematic or dynamic) changed so that its pairs are made anew.
    void ApplySettings(bool kindChanged);
    void Teleport(const btTransform& pose);
    // Switches a kinematic body between resting and moving; it re-enters the world to do so.
    void SetResting(bool resting);
    // Puts every follower where the body now is.
    void PlaceFollowers();
    // Activates the Bullet body, taking it back into the step's passes if it rested.
    void Wake();
    void Destroy();

    void TransformChanged(Transform& transform) override;

private:
    void ApplyMass();
    void EnterWorld();
    void LeaveWorld();

    PhysicsScene& _scene;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btEmptyShape> _empty;
    bool _inWorld = false;
};

}  // namespace ballpoint
