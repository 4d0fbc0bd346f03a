#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

struct ScaledShape;

// Texture coordinates of a point on a collider's surface. Each face of a box runs 0..1 across as
// seen from outside it: u to the right, v up (+y), or towards +z on the top and bottom faces; so
// the top face has u along +x and v along +z. On a mesh the triangle's vertex coordinates are
// blended at the point. Spheres and capsules give zero.
class SurfaceCoordinates {
public:
    static Vector2 At(const ScaledShape& shape, Vector3 position, Quaternion rotation, Vector3 point, Vector3 normal,
                      int triangleIndex);
};

}  // namespace ballpoint
