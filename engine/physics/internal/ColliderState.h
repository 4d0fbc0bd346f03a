#pragma once

#include <cstdint>
#include <memory>

#include <LinearMath/btTransform.h>

#include "engine/core/Transform.h"
#include "engine/physics/internal/BuiltShape.h"
#include "engine/physics/internal/SlabPool.h"

class btCollisionObject;

namespace ballpoint {

class BodyState;
class Collider;
class PhysicsScene;

// The physics side of one enabled collider: its built shape and where it is placed. A collider is
// placed either in its own collision object (static, a character capsule, or a trigger that
// follows its body) or as part of its rigid body's shape.
class ColliderState final : public TransformWatcher {
public:
    ColliderState(PhysicsScene& scene, Collider& collider);
    ~ColliderState();
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;

    PhysicsScene& Scene() const { return _scene; }

    Collider* collider;  // none once the collider has left
    const std::uint64_t serial;
    BuiltShape shape;
    Pooled<btCollisionObject> object;
    BodyState* body = nullptr;  // the body it belongs to (as part of its shape, or following it)
    int childIndex = -1;        // in the body's compound shape; -1 otherwise
    btTransform localPose;      // relative to the body, when it belongs to one

    // Deferred work, done at the next flush.
    bool queued = false;
    bool needsPlacement = true;  // where it belongs may have changed
    bool needsShape = true;
    bool moved = false;
    bool hullLogged = false;
    std::size_t slot = 0;  // in the scene's list of states

    // Read at every pair test, so kept here: set when the collider is placed.
    bool IsTrigger() const { return trigger; }
    bool IsCharacter() const { return character; }
    bool trigger = false;
    const bool character;
    // The object's layer as last read (at placement, moves, and whenever a pair's rules are
    // confirmed); see CollisionRules.
    mutable int layer = 0;
    bool IsPartOfBody() const { return body != nullptr && !object; }
    bool IsPlaced() const { return object || body != nullptr; }

    // The shape's pose in the world as its transform has it now (reading it re-arms the watcher).
    btTransform WorldPose() const;
    Vector3 CurrentScale() const;

    void TransformChanged(Transform& transform) override;

private:
    PhysicsScene& _scene;
};

}  // namespace ballpoint
