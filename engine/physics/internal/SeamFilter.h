#pragma once

#include <vector>

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btDispatcher;

namespace ballpoint {

// Keeps bodies rolling smoothly over the seams between boxes laid end to end. Contacts are
// prepared a little ahead of touching, and a ball on one box sees the next box's edge just ahead
// with a normal tilted back at it: the solver, which only knows that the ball must not close that
// gap, slows it and lifts it, although its real path glides onto the next box's face. So, between
// collision detection and solving, a look-ahead contact on the edge of a box is ignored when the
// body already rests on a face (of another collider) lying along that box's face. Contacts on faces (including the
// face the ball is about to roll onto), on round shapes, and on edges that stand across the
// surface (steps, walls) all still count; a body that only sinks into a slightly higher box is
// pushed out without being thrown.
class SeamFilter {
public:
    explicit SeamFilter(float maxAngleDegrees);
    void Apply(btDispatcher& dispatcher);

private:
    struct Support {
        const btCollisionObject* body;
        btVector3 normal;
        int manifold;
    };

    bool RestsAlong(const btCollisionObject* body, const btVector3& normal, int manifold) const;

    float _cosMaxAngle;
    std::vector<Support> _supports;
};

}  // namespace ballpoint
