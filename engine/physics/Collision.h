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
    // The other body's velocity minus this one's, as they came into the step in which the change
    // happened. Contacts are prepared a little ahead, so a body has mostly been slowed to touching
    // speed by then: this is the closing speed of that last step, not the speed of a free fall.
    Vector3 relativeVelocity;

    SceneObject& OtherObject() const;
};

}  // namespace ballpoint
