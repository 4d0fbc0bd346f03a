#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"

namespace ballpoint {

class Collider;
class RigidBody;
class SceneObject;

// What a collision callback learns about the other side of a contact. A callback may keep it: the
// references read as empty once their targets are destroyed (a deferred destruction only at the
// end of the frame). An ended collision carries no contact points.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<RigidBody> rigidBody;  // the rigid body the other collider belongs to, or none
    std::vector<ContactPoint> contacts;
    // The other body's velocity minus this one's, as they came into the step in which the change
    // happened. Contacts are prepared a little ahead, so a body has mostly been slowed to touching
    // speed by then: this is the closing speed of that last step, not the speed of a free fall.
    Vector3 relativeVelocity;

    // The other collider's scene object; null once that collider is gone.
    SceneObject* OtherObject() const;
};

}  // namespace ballpoint
