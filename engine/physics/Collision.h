#pragma once

#include <vector>

#include "engine/physics/ContactPoint.h"

namespace ballpoint {

class Collider;
class RigidBody;
class SceneObject;

// What a collision callback learns about the other side of a contact. The pointers stay readable
// for the whole callback, even if a callback destroys their objects. An ended collision carries no
// contact points.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidBody = nullptr;  // the rigid body the other collider belongs to, or none
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;        // the other body's velocity minus this one's

    SceneObject& OtherObject() const;
};

}  // namespace ballpoint
