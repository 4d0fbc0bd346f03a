/*
 * Assembles Bullet's dispatcher, broadphase, solver and dynamics world, and sends pairing
 * decisions through hooks that ask the collision rules. The hooks have no link to a world object,
 * so they find the rules through one shared pointer. The constructor sets that pointer and two
 * Bullet globals, and the destructor undoes them, so the rules must outlive the world. The
 * cleaning methods drop a pair's cached algorithm but keep the pair, so the next narrow phase
 * starts it afresh.
 */
#include "engine/physics/internal/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/CollisionRules.h"
#include "engine/physics/internal/PiecesWorld.h"

namespace ballpoint {

namespace {

// Not owned. It is set for as long as a world lives; a second world would take it over from the
// first.
const CollisionRules* _activeRules = nullptr;

// Decides when two boxes first overlap; only the kinds of objects are looked at here, because
// layers can change without notice. Layers and ignored pairs are checked every step below.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        return _activeRules->WantsPair(ActorView::Of(a), ActorView::Of(b));
    }
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!_activeRules->WantsContact(ActorView::Of(a), ActorView::Of(b))) {
        // Dropping the algorithm also releases its contact points, which the solver would
        // otherwise go on using after the rules turned against the pair. If they allow it again,
        // the default callback makes a new algorithm.
        if (pair.m_algorithm) {
            // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by
            // hand and the memory given back, rather than deleted.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Compound children are separate colliders, each with its own layer.
bool ChildPairCallback(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const ColliderState*>(shape0->getUserPointer());
    const auto* b = static_cast<const ColliderState*>(shape1->getUserPointer());
    // A shape with no collider behind it has no layer to check, so it is let through.
    if (!a || !b) return true;
    return _activeRules->CollidersCollide(*a, *b) || _activeRules->CollidersCollideNow(*a, *b);
}

struct CleanPairCallback final : btOverlapCallback {
    btCollisionDispatcher* dispatcher = nullptr;
    bool processOverlap(btBroadphasePair& pair) override {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher->freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        // Returning true would tell the cache to remove the pair, and objects whose boxes still
        // overlap would not be paired again until they had parted.
        return false;
    }
};

}  // namespace

// Members are built in the order they are declared, which puts the configuration before the
// dispatcher that takes it.
BulletWorld::BulletWorld(const PhysicsSettings& settings, const CollisionRules& rules)
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _sphereBox(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      _boxSphere(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _filter(std::make_unique<PairFilter>()),
      _previousBreakingThreshold(gContactBreakingThreshold) {
    _activeRules = &rules;
    gCompoundChildShapePairCallback = ChildPairCallback;
    // Every manifold keeps contacts up to the speculative distance, whatever the size of its
    // shapes; Bullet would otherwise scale that down with the shapes.
    gContactBreakingThreshold = settings.speculativeDistance;
    // Clears the flag, on by default, that makes Bullet scale the breaking distance with the
    // shapes.
    _dispatcher->setDispatcherFlags(0);
    // The same algorithm serves both orders; this tells it that the box comes first.
    _boxSphere->m_swapped = true;
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, _sphereBox.get());
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, _boxSphere.get());
    _dispatcher->setNearCallback(NearCallback);
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics = std::make_unique<PiecesWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                              _configuration.get(), settings.seamAngle);
    // Objects that do not move keep their boxes; the layer updates those that it moves.
    _dynamics->setForceUpdateAllAabbs(false);
    // Gravity is set on each body instead, so that a body can do without it.
    _dynamics->setGravity(btVector3(0, 0, 0));
    btContactSolverInfo& solver = _dynamics->getSolverInfo();
    solver.m_numIterations = settings.solverIterations;
    solver.m_splitImpulse = 1;
    // Bullet splits off the recovery of contacts whose distance is not above this threshold.
    // Overlap counts as negative distance, so 0 covers all of it: a depth of 0.01 is a distance of
    // -0.01.
    solver.m_splitImpulsePenetrationThreshold = 0;
    _dynamics->getDispatchInfo().m_allowedCcdPenetration = settings.continuousPenetration;
}

BulletWorld::~BulletWorld() {
    // The world goes first, while the dispatcher, broadphase and rules it may still call on are in
    // place.
    _dynamics.reset();
    gCompoundChildShapePairCallback = nullptr;
    gContactBreakingThreshold = _previousBreakingThreshold;
    _activeRules = nullptr;
}

void BulletWorld::Step(float seconds) {
    _dynamics->PrepareStep();
    // With 0 substeps Bullet advances once by the whole time given, rather than saving up time for
    // fixed steps.
    _dynamics->stepSimulation(seconds, 0, seconds);
}

btDiscreteDynamicsWorld& BulletWorld::Dynamics() { return *_dynamics; }

void BulletWorld::Wake(btCollisionObject& object) { _dynamics->Wake(object); }

std::size_t BulletWorld::AwakeCount() const { return _dynamics->AwakeCount(); }

void BulletWorld::CleanPairs(btCollisionObject& object) {
    // An object outside the world has no broadphase handle, and so no pairs to clean.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, _dispatcher.get());
    }
}

void BulletWorld::CleanPair(btCollisionObject& a, btCollisionObject& b) {
    btBroadphaseProxy* proxyA = a.getBroadphaseHandle();
    btBroadphaseProxy* proxyB = b.getBroadphaseHandle();
    if (!proxyA || !proxyB) return;
    btBroadphasePair* pair = _broadphase->getOverlappingPairCache()->findPair(proxyA, proxyB);
    // A pair whose boxes overlap may have no algorithm yet, or have lost it to the rules; then
    // there is nothing to forget.
    if (pair && pair->m_algorithm) {
        pair->m_algorithm->~btCollisionAlgorithm();
        _dispatcher->freeCollisionAlgorithm(pair->m_algorithm);
        pair->m_algorithm = nullptr;
    }
}

void BulletWorld::CleanAllPairs() {
    CleanPairCallback clean;
    clean.dispatcher = _dispatcher.get();
    _broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&clean, _dispatcher.get());
}

}  // namespace ballpoint
