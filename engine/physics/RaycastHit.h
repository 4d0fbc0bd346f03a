#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Collider;
class RigidBody;

// Where a ray or sweep met a collider. textureCoord is the hit's coordinate on the face of a box
// or on the triangle of a mesh (zero on spheres and capsules); triangleIndex is -1 off meshes.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    Vector2 textureCoord;
    int triangleIndex = -1;
};

}  // namespace ballpoint
