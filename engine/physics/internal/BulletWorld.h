#pragma once

#include <cstddef>
#include <memory>

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
struct btOverlapFilterCallback;

namespace ballpoint {

class CollisionRules;
class PiecesWorld;
struct PhysicsSettings;

// Bullet's world, set up for small pieces: contacts prepared a little ahead (speculative), all
// penetration recovery split off the velocities (so that nothing is kicked), small margins, exact
// sphere-box contacts (the general convex test tilts a ball's normal on a thin box), and
// the project's collision rules consulted wherever Bullet pairs objects: when their boxes first
// overlap, before every step's narrow phase, and between the children of compound shapes.
// One world exists at a time: the rules are reached through Bullet's global hooks.
class BulletWorld {
public:
    BulletWorld(const PhysicsSettings& settings, const CollisionRules& rules);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics();
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    btBroadphaseInterface& Broadphase() { return *_broadphase; }

    // One step of exactly `seconds`, no substeps.
    void Step(float seconds);
    // Activates an object that may rest: only objects woken this way rejoin the step's passes.
    void Wake(btCollisionObject& object);
    // Objects in the step's per-object passes: the bodies that move or may, and the pieces woken.
    std::size_t AwakeCount() const;
    // Forgets the contacts cached for every pair of the object, so that the rules apply afresh.
    void CleanPairs(btCollisionObject& object);
    void CleanAllPairs();
    // The same for the one pair of these two objects.
    void CleanPair(btCollisionObject& a, btCollisionObject& b);

private:
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _boxSphere;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<PiecesWorld> _dynamics;
    float _previousBreakingThreshold;
};

}  // namespace ballpoint
