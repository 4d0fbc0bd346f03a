#pragma once

class btCollisionObject;

namespace ballpoint {

class BodyState;
class ColliderState;

// What a Bullet collision object stands for. An object is either a collider's own (a static
// collider, a trigger following a body, a character capsule) or a rigid body's, whose shape holds
// the body's solid colliders (directly when there is one, else as children of a compound).
struct ActorView {
    static constexpr int OWNED_BY_COLLIDER = 1;
    static constexpr int OWNED_BY_BODY = 2;

    ColliderState* collider = nullptr;  // the one collider, when the object stands for exactly one
    BodyState* body = nullptr;          // the body the object is, or follows
    bool dynamic = false;
    bool trigger = false;
    bool character = false;

    static ActorView Of(const btCollisionObject* object);
    // The collider behind a contact or hit on this object: `childIndex` is Bullet's child index
    // for compound shapes. None when the index is stale.
    ColliderState* ColliderAt(int childIndex) const;
};

}  // namespace ballpoint
