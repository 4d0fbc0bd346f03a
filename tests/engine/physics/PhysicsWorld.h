#pragma once

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

// A test world with the physics module, frames one physics step long (1/72 s), and builders for
// the bodies most tests need.
class PhysicsWorld {
public:
    static constexpr float STEP = 1.0f / 72.0f;

    explicit PhysicsWorld(PhysicsSettings settings = {});

    TestWorld& World() { return _world; }
    PhysicsModule& Module() { return *_module; }
    LogCapture& Log() { return _world.Log(); }
    void Step(int frames = 1) { _world.Step(frames); }
    void StepSeconds(double seconds) { _world.StepSeconds(seconds); }

    // A static box (no rigid body).
    BoxCollider& StaticBox(std::string name, Vector3 position, Vector3 size);
    // A floor: a static box 20 m wide whose top is at `height`.
    BoxCollider& Floor(float height = 0);
    // A dynamic ball.
    RigidBody& Ball(std::string name, Vector3 position, float radius = 0.025f);
    // A dynamic box.
    RigidBody& Crate(std::string name, Vector3 position, Vector3 size);
    // A drawn piece from `start` to `end`: a unit capsule along z, scaled (width, width, length)
    // and turned to point from its middle at the start, with a kinematic rigid body unless static.
    SceneObject& Piece(std::string name, Vector3 start, Vector3 end, float width, bool isStatic = false);
    // The same with a unit cube.
    SceneObject& CubePiece(std::string name, Vector3 start, Vector3 end, float width, bool isStatic = false);

private:
    SceneObject& Segment(std::string name, Vector3 start, Vector3 end, float width);

    TestWorld _world;
    PhysicsModule* _module;
};

}  // namespace ballpoint
