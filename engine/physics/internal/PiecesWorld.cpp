/*
 * Keeps a compact list of the awake objects and runs Bullet's per-step passes over it, filtering
 * seam contacts just before islands are built. Adding or waking an object puts it on the list,
 * removal takes it off, and PrepareStep drops sleeping static ones and restores world order. The
 * island manager reads the same list by reference, so it must not change while the passes run.
 */
#include "engine/physics/internal/PiecesWorld.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/Log.h"

namespace ballpoint {

namespace {

constexpr int NOT_AWAKE = -1;

// Sleeping dynamic bodies don't qualify: they still need an island number, as a contact can join
// them to an awake body.
bool Parkable(const btCollisionObject& object) {
    return object.isStaticObject() && object.getActivationState() == ISLAND_SLEEPING;
}

// Bullet's island passes, over the awake objects alone; a parked object keeps the tags these
// passes would give it (no island, no solver body).
class AwakeIslandManager final : public btSimulationIslandManager {
public:
    explicit AwakeIslandManager(const std::vector<btCollisionObject*>& awake) : _awake(awake) {}

    // Numbers dynamic objects in list order: one static and two dynamic objects give tags 0 and 1
    // and a union-find of two elements. findUnions merges those numbers, so it comes last.
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* object : _awake) {
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    // Walks the list in the same order as updateActivationState, so that each index meets the
    // object it was given to.
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* object : _awake) {
            if (!object->isStaticOrKinematicObject()) {
                object->setIslandTag(getUnionFind().find(index));
                // Bullet's island building reads this field as an index into the world's object
                // array, not into the awake list.
                getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
                object->setCompanionId(-1);
                ++index;
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    const std::vector<btCollisionObject*>& _awake;
};

}  // namespace

PiecesWorld::PiecesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration, float seamAngle)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _seams(seamAngle) {
    // Made and freed the way the base class makes and frees its own.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(AwakeIslandManager), 16)) AwakeIslandManager(_awake);
}

PiecesWorld::~PiecesWorld() = default;

void PiecesWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Join(*object);
}

void PiecesWorld::removeCollisionObject(btCollisionObject* object) {
    Leave(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Bullet's removeCollisionObject hands rigid bodies on to this method, so Leave may run twice for
// one body; the second call finds NOT_AWAKE and returns.
void PiecesWorld::removeRigidBody(btRigidBody* body) {
    Leave(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void PiecesWorld::Wake(btCollisionObject& object) {
    // Forced, because a plain activate ignores static and kinematic objects.
    object.activate(true);
    if (object.getWorldArrayIndex() >= 0) Join(object);
}

void PiecesWorld::Join(btCollisionObject& object) {
    if (object.getUserIndex3() != NOT_AWAKE) return;
    object.setUserIndex3(static_cast<int>(_awake.size()));
    _awake.push_back(&object);
}

// Fills the gap with the last entry: taking A out of A, B, C leaves C, B, out of world order until
// the next PrepareStep.
void PiecesWorld::Leave(btCollisionObject& object) {
    const int slot = object.getUserIndex3();
    if (slot == NOT_AWAKE) return;
    btCollisionObject* last = _awake.back();
    _awake[static_cast<std::size_t>(slot)] = last;
    last->setUserIndex3(slot);
    _awake.pop_back();
    // Must follow the slot update above, which gives the object its old slot back when it is
    // itself the last entry.
    object.setUserIndex3(NOT_AWAKE);
}

void PiecesWorld::PrepareStep() {
    std::size_t kept = 0;
    for (btCollisionObject* object : _awake) {
        if (Parkable(*object)) {
            object->setUserIndex3(NOT_AWAKE);
            // No pass visits the object while it is parked, so its tags are written once here.
            object->setIslandTag(-1);
            object->setCompanionId(-2);
            object->setHitFraction(1);
            continue;
        }
        _awake[kept++] = object;
    }
    _awake.resize(kept);
    std::sort(_awake.begin(), _awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    // Compacting and sorting leave stale slots, with which Leave would overwrite another object's
    // entry.
    for (std::size_t i = 0; i < _awake.size(); ++i) _awake[i]->setUserIndex3(static_cast<int>(i));
#ifndef NDEBUG
    CheckParked();
#endif
}

// Every object outside the passes must be one that they would leave as it is.
void PiecesWorld::CheckParked() const {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& object = *m_collisionObjects[i];
        if (object.getUserIndex3() == NOT_AWAKE && !Parkable(object)) {
            Log::Error("Physics: an awake object was left out of the step; it was woken without PiecesWorld::Wake.");
            std::abort();
        }
    }
}

void PiecesWorld::updateAabbs() {
    // The force flag asks for sleeping objects' bounds too, and parked ones are not on the list.
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* object : _awake) {
        if (object->isActive()) updateSingleAabb(object);
    }
}

void PiecesWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : _awake) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

void PiecesWorld::calculateSimulationIslands() {
    // The solver has not read the contacts yet, so the filter's changes count in this same step.
    _seams.Apply(*getDispatcher());
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

}  // namespace ballpoint
