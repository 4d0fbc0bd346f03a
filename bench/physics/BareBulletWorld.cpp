#include "bench/physics/BareBulletWorld.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSettings.h"

namespace ballpoint {

namespace {

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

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
    gContactBreakingThreshold = PhysicsSettings{}.speculativeDistance;
    parts.dispatcher.setDispatcherFlags(0);
    parts.dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &parts.sphereBox);
    parts.world.setForceUpdateAllAabbs(false);
    parts.world.setGravity(btVector3(0, -9.81f, 0));
    parts.world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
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
    auto shape = std::make_unique<btCapsuleShapeZ>(radius, std::max(0.0f, length - width));
    const Quaternion turn = Quaternion::LookRotation(start - end);
    const btTransform pose(btQuaternion(turn.x, turn.y, turn.z, turn.w), ToBt((start + end) * 0.5f));
    std::unique_ptr<btCollisionObject> piece;
    if (isStatic) {
        piece = std::make_unique<btCollisionObject>();
        piece->setCollisionShape(shape.get());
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
    parts.shapes.push_back(std::move(shape));
    parts.pieces.push_back(std::move(piece));
}

void BareBulletWorld::RemoveLastPiece() {
    Parts& parts = *_parts;
    parts.world.removeCollisionObject(parts.pieces.back().get());
    parts.pieces.pop_back();
    parts.shapes.pop_back();
}

void BareBulletWorld::AddBall(Vector3 position, float radius) {
    Parts& parts = *_parts;
    parts.ballShape = std::make_unique<btSphereShape>(radius);
    btVector3 inertia;
    parts.ballShape->calculateLocalInertia(1, inertia);
    parts.ball = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, parts.ballShape.get(), inertia));
    parts.ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    parts.ball->setSleepingThresholds(0.02f, 0.05f);
    parts.world.addRigidBody(parts.ball.get());
}

void BareBulletWorld::PushBall(Vector3 force) {
    _parts->ball->applyCentralForce(ToBt(force));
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

void BareBulletWorld::Step(float seconds) { _parts->world.stepSimulation(seconds, 0, seconds); }

}  // namespace ballpoint
