/*
 * Reads the user index and user pointer stored on a Bullet object to tell which collider or body
 * it stands for, and turns a child index into a collider.
 */
#include "engine/physics/internal/ActorView.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"

namespace ballpoint {

ActorView ActorView::Of(const btCollisionObject* object) {
    ActorView view;
    if (!object) return view;
    if (object->getUserIndex() == OWNED_BY_COLLIDER) {
        auto* state = static_cast<ColliderState*>(object->getUserPointer());
        view.collider = state;
        view.body = state->body;
        view.trigger = state->IsTrigger();
        view.character = state->IsCharacter();
        view.dynamic = false;
    } else if (object->getUserIndex() == OWNED_BY_BODY) {
        auto* state = static_cast<BodyState*>(object->getUserPointer());
        view.body = state;
        view.dynamic = state->IsDynamic();
        view.collider = state->single;
    }
    return view;
}

// A sole collider answers for whatever index comes in, so the -1 of a plain shape works. Otherwise
// the index picks among the body's children, and one out of range gives null.
ColliderState* ActorView::ColliderAt(int childIndex) const {
    if (collider) return collider;
    if (!body || childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return nullptr;
    return body->children[static_cast<std::size_t>(childIndex)];
}

}  // namespace ballpoint
