#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/CollisionFlags.h"

namespace ballpoint {

class CharacterCapsule;
class ColliderState;
class PhysicsScene;

// Moves a character capsule by sweeping it through the world with Bullet's convex casts, in
// three passes: up (by the step offset when standing, plus any upward motion), across (sliding
// along what it meets; walls steeper than the slope limit are taken as upright so the capsule
// does not climb them), and down (back by the step, plus any downward motion, stopping on
// walkable ground). The capsule keeps its skin width away from everything, and is first pushed
// out of anything it was put into.
class CharacterMover {
public:
    static CollisionFlags Move(PhysicsScene& scene, ColliderState& state, CharacterCapsule& capsule, Vector3 motion,
                               bool wasGrounded);
};

}  // namespace ballpoint
