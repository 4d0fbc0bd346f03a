#pragma once

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace ballpoint {

// A collider's shape in metres once its object's scale is applied. Boxes scale per axis; spheres
// by the largest axis; capsules lengthwise by their own axis and in girth by the larger of the
// other two, so a unit capsule scaled (width, width, length) along z becomes a piece of that
// width and length.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 center;       // offset from the object's origin, in the object's rotated frame
    Vector3 halfExtents;  // box
    float radius = 0;     // sphere, capsule
    float halfLength = 0; // capsule: from its middle to the centre of either end cap
    CapsuleAxis axis = CapsuleAxis::Y;
    Vector3 meshScale = Vector3::One();
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;

    static ScaledShape From(const ColliderShape& shape, Vector3 scale);

    // Same geometry, so a built physics shape can stay.
    bool SameGeometry(const ScaledShape& other) const;
    // The box around the shape placed with its object at `position`, turned by `rotation`.
    Bounds WorldBounds(Vector3 position, Quaternion rotation) const;
};

}  // namespace ballpoint
