/*
 * Passes contact events on to a component's protected hooks, which it can call because Component
 * names it as a friend. Each call is forwarded unconditionally, so whether the component is live
 * or alive is for the caller to check.
 */
#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// The doorway through which the physics layer delivers contact changes to components.
class ContactHooks {
public:
    static void CollisionStart(Component& component, const Collision& collision) {
        component.OnCollisionStart(collision);
    }
    static void CollisionContinue(Component& component, const Collision& collision) {
        component.OnCollisionContinue(collision);
    }
    static void CollisionEnd(Component& component, const Collision& collision) {
        component.OnCollisionEnd(collision);
    }
    static void TriggerEnter(Component& component, Collider& other) { component.OnTriggerEnter(other); }
    static void TriggerExit(Component& component, Collider& other) { component.OnTriggerExit(other); }
};

}  // namespace ballpoint
