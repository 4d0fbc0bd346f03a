#pragma once

#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/internal/SeamFilter.h"

namespace ballpoint {

// Bullet's world with the seam filter run between collision detection and solving, and with its
// per-object passes (bounds, kinematic state, island tags) over the awake objects only. A static
// object that sleeps (a placed collider, a resting kinematic piece) does nothing in those passes
// but restate its tags; it is parked out of them, so that a step costs the same however many
// untouched pieces there are. The awake ones are visited in the world's own order, so that pairs,
// islands and contacts come out exactly as from Bullet's full passes.
//
// Whoever wakes an object that may be parked goes through Wake. Objects join awake and are parked
// at the start of the step after they were put to sleep.
class PiecesWorld final : public btDiscreteDynamicsWorld {
public:
    PiecesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration, float seamAngle);
    ~PiecesWorld() override;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // Activates the object and brings it back into the per-object passes.
    void Wake(btCollisionObject& object);
    // Parks the objects that went to sleep and puts the others in the world's order; before every
    // step.
    void PrepareStep();
    std::size_t AwakeCount() const { return _awake.size(); }

protected:
    void calculateSimulationIslands() override;
    void saveKinematicState(btScalar timeStep) override;

private:
    void Join(btCollisionObject& object);
    void Leave(btCollisionObject& object);
    void CheckParked() const;

    SeamFilter _seams;
    // Slots are kept in each object's third user index.
    std::vector<btCollisionObject*> _awake;
};

}  // namespace ballpoint
