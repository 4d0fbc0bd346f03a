/*
 * Runs a small Bullet world of capsule pieces and one ball, set up by hand from PhysicsSettings.
 * The constructor configures the solver and contacts, pieces and the ball are then added, and a
 * step is driven by PushBall followed by Step, after which BallPosition and TouchingCount read the
 * result. Bullet holds plain pointers to shapes and bodies that Parts owns, so whatever is freed
 * must leave the world first. AddBall must come before any call that pushes, places, reads or
 * steps the ball.
 */
#include "bench/physics/BareBulletWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSettings.h"

namespace ballpoint {

namespace {

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }

// What the layer gives a default rigid body and every collider.
constexpr float ANGULAR_DRAG = 0.05f;
constexpr float MAX_ANGULAR_VELOCITY = 7.0f;
constexpr float STEP = 1.0f / 72.0f;

// Bullet multiplies the friction of the two touching bodies, so each gets the square root: a
// setting of 0.36 becomes 0.6 on both, and 0.6 x 0.6 gives 0.36 again.
float Friction() { return std::sqrt(PhysicsSettings{}.friction); }

// The layer's conversion of drag into Bullet's damping at a step length.
float DragToDamping(float drag, float step) {
    // Bullet keeps (1 - damping)^step of the velocity in a step, so the share kept per step is
    // raised to 1 / step. Drag 0.05 at 1/72 s keeps about 0.99931 per step, 0.9512 per second, and
    // gives a damping of about 0.0488.
    const float kept = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(kept, 1.0f / step), 0.0f, 1.0f);
}

}  // namespace

// Members are destroyed from the bottom up: bodies go before their shapes, and both before the
// world, which in turn goes before the parts it was built from.
struct BareBulletWorld::Parts {
    btDefaultCollisionConfiguration configuration;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> pieces;
    std::unique_ptr<btSphereShape> ballShape;
    std::unique_ptr<btRigidBody> ball;
};

BareBulletWorld::BareBulletWorld() : _parts(std::make_unique<Parts>()) {
    Parts& parts = *_parts;
    // This is a global of Bullet, so it applies to every Bullet world in the process.
    gContactBreakingThreshold = PhysicsSettings{}.speculativeDistance;
    // Clearing the flags drops Bullet's default of limiting the breaking threshold by shape size.
    parts.dispatcher.setDispatcherFlags(0);
    parts.dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &parts.sphereBox);
    // Only active objects get their bounding boxes refreshed, so sleeping pieces add no such work
    // to a step.
    parts.world.setForceUpdateAllAabbs(false);
    parts.world.setGravity(btVector3(0, -9.81f, 0));
    btContactSolverInfo& solver = parts.world.getSolverInfo();
    solver.m_numIterations = PhysicsSettings{}.solverIterations;
    solver.m_splitImpulse = 1;
    // At 0 any overlap is resolved by split impulse, which pushes bodies apart without adding to
    // their velocity.
    solver.m_splitImpulsePenetrationThreshold = 0;
}

BareBulletWorld::~BareBulletWorld() {
    Parts& parts = *_parts;
    if (parts.ball) parts.world.removeRigidBody(parts.ball.get());
    for (auto& piece : parts.pieces) parts.world.removeCollisionObject(piece.get());
}

void BareBulletWorld::AddPiece(Vector3 start, Vector3 end, float width, bool isStatic) {
    Parts& parts = *_parts;
    const float length = Vector3::Distance(start, end);
    const float radius = width * 0.5f;
    // Bullet wants the distance between the cap centres, not the full length. A piece 0.021 long
    // and 0.02 wide gets 0.001; one shorter than its width becomes a sphere.
    auto shape = std::make_unique<btCapsuleShapeZ>(radius, std::max(0.0f, length - width));
    const Quaternion turn = Quaternion::LookRotation(start - end);
    const btTransform pose(btQuaternion(turn.x, turn.y, turn.z, turn.w), ToBt((start + end) * 0.5f));
    std::unique_ptr<btCollisionObject> piece;
    if (isStatic) {
        piece = std::make_unique<btCollisionObject>();
        piece->setCollisionShape(shape.get());
        // The pose must be set before adding, because the bounding box is computed then and a
        // sleeping object's box is not refreshed.
        piece->setWorldTransform(pose);
        parts.world.addCollisionObject(piece.get());
        piece->setActivationState(ISLAND_SLEEPING);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        parts.world.addRigidBody(body.get());
        body->setActivationState(ISLAND_SLEEPING);
        piece = std::move(body);
    }
    piece->setFriction(Friction());
    piece->setRestitution(0);
    // Shapes and pieces grow in step, so the last entries of both belong together, as
    // RemoveLastPiece expects.
    parts.shapes.push_back(std::move(shape));
    parts.pieces.push_back(std::move(piece));
}

// Needs at least one piece. The object leaves the world before it is freed, and its shape goes
// last.
void BareBulletWorld::RemoveLastPiece() {
    Parts& parts = *_parts;
    parts.world.removeCollisionObject(parts.pieces.back().get());
    parts.pieces.pop_back();
    parts.shapes.pop_back();
}

// Call once: a second call would free a ball the world still points to.
void BareBulletWorld::AddBall(Vector3 position, float radius) {
    Parts& parts = *_parts;
    parts.ballShape = std::make_unique<btSphereShape>(radius);
    btVector3 inertia;
    // Without this inertia the ball could not be made to spin by contacts.
    parts.ballShape->calculateLocalInertia(1, inertia);
    parts.ball = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, parts.ballShape.get(), inertia));
    parts.ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    const PhysicsSettings settings;
    parts.ball->setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
    parts.ball->setFriction(Friction());
    parts.ball->setRestitution(0);
    parts.ball->setDamping(0, DragToDamping(ANGULAR_DRAG, STEP));
    parts.world.addRigidBody(parts.ball.get());
}

void BareBulletWorld::PushBall(Vector3 force) {
    _parts->ball->applyCentralForce(ToBt(force));
    // A sleeping ball would not respond to the force.
    _parts->ball->activate(true);
}

Vector3 BareBulletWorld::BallPosition() const {
    const btVector3& origin = _parts->ball->getWorldTransform().getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

void BareBulletWorld::PlaceBall(Vector3 position) {
    btRigidBody& ball = *_parts->ball;
    const btTransform pose(btQuaternion::getIdentity(), ToBt(position));
    ball.setWorldTransform(pose);
    ball.setInterpolationWorldTransform(pose);
    ball.setLinearVelocity(btVector3(0, 0, 0));
}

void BareBulletWorld::Step(float seconds) {
    // Zero substeps makes Bullet advance once by exactly the given time instead of saving up fixed
    // steps.
    _parts->world.stepSimulation(seconds, 0, seconds);
    btRigidBody& ball = *_parts->ball;
    if (!ball.isActive()) return;
    const btVector3 spin = ball.getAngularVelocity();
    if (spin.length2() > MAX_ANGULAR_VELOCITY * MAX_ANGULAR_VELOCITY) {
        // Scales the spin to the cap and keeps its axis: 14 rad/s is multiplied by 0.5.
        ball.setAngularVelocity(spin * (MAX_ANGULAR_VELOCITY / spin.length()));
    }
}

int BareBulletWorld::TouchingCount() const {
    btCollisionDispatcher& dispatcher = _parts->dispatcher;
    const float offset = PhysicsSettings{}.contactOffset;
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            // A manifold can exist while the shapes are still apart, so a point counts only within
            // the contact offset. The break counts a pair once, however many points it has.
            if (manifold->getContactPoint(j).getDistance() <= offset) {
                ++touching;
                break;
            }
        }
    }
    return touching;
}

}  // namespace ballpoint
