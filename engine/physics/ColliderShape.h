#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace ballpoint {

class CollisionMesh;

// The local axis along which a capsule's length runs.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// The authored shape of a collider in its object's local space, before the object's scale: what
// each collider type describes and the physics layer builds from.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size = Vector3::One();  // box
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule, end to end
    CapsuleAxis axis = CapsuleAxis::Y;
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
};

}  // namespace ballpoint
