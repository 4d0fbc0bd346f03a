#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace ballpoint {

// The benchmark's world written straight against Bullet, with the physics layer's settings but
// none of its work: what the layer's overhead is measured against. Its ball is the layer's
// default rigid body (friction, angular drag, spin cap, sleep thresholds), so that both worlds
// do the same work.
class BareBulletWorld {
public:
    BareBulletWorld();
    ~BareBulletWorld();

    // A capsule piece from start to end, static or kinematic (asleep, as resting pieces are).
    void AddPiece(Vector3 start, Vector3 end, float width, bool isStatic);
    void RemoveLastPiece();
    void AddBall(Vector3 position, float radius);
    void PushBall(Vector3 force);
    Vector3 BallPosition() const;
    void PlaceBall(Vector3 position);
    void Step(float seconds);
    // Pieces the ball touches after the last step.
    int TouchingCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace ballpoint
