#pragma once

#include <cstdint>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

namespace ballpoint {

class ColliderState;
class RigidBody;

// A solid (or, as a trigger, a sensing) shape on a scene object. It belongs to the nearest enabled
// rigid body on its object or above it and moves with that body; without one it is static and
// follows its transform. An enabled collider on an active object takes part in the physics from
// the next step or query on, built at the pose and scale its transform has then; disabling it
// takes it out at once (what rested on it falls), without end or exit callbacks.
//
// Settings are plain values with the defaults of a new component; setters take effect at the next
// physics step or query.
class Collider : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Collider>& describer);

    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // The world-space box around the collider as its transform places and scales it now; empty
    // (zero centre and size) while the collider is not active and enabled.
    Bounds WorldBounds() const;
    // Casts a ray against this collider alone. Misses while the collider is not active and enabled.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The rigid body the collider belongs to, or none when it is static.
    RigidBody* AttachedRigidBody() const;

    // The shape this collider describes, in its object's local space before scaling.
    virtual ColliderShape Shape() const = 0;
    // Character capsules never belong to a rigid body and move by sweeping.
    virtual bool IsCharacter() const { return false; }
    // Creation order of colliders, never reused: the order in which contact callbacks are sent.
    std::uint64_t Serial() const { return _serial; }

protected:
    Collider();
    // Subclasses call this after changing what Shape() describes.
    void ShapeChanged();
    // The physics side of the collider while it takes part, else none.
    ColliderState* State() const { return _state; }

    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    friend class PhysicsScene;

    bool _isTrigger = false;
    std::uint64_t _serial;
    ColliderState* _state = nullptr;
    bool _missingModuleLogged = false;
};

}  // namespace ballpoint
