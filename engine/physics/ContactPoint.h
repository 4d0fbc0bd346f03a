#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Collider;

// One point where two colliders touch, seen from one of them. The normal points from the other
// collider towards this one; separation is negative while they overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace ballpoint
