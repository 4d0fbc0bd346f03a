/*
 * Builds the scenes that the physics tests run in: a test world with a physics module, and helpers
 * that spawn ready-made objects in it. What a helper adds decides how the object behaves: a
 * collider alone is static, a collider with a rigid body is dynamic, and pieces get a kinematic
 * body unless asked to be static.
 */
#include "tests/engine/physics/PhysicsWorld.h"

#include <memory>

namespace ballpoint {

// The engine owns the module; _module just points to it. _world must be initialised first, as the
// module is added through it.
PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : _world(STEP, STEP), _module(&_world.GetEngine().AddModule(std::make_unique<PhysicsModule>(settings))) {}

BoxCollider& PhysicsWorld::StaticBox(std::string name, Vector3 position, Vector3 size) {
    SceneObject& object = _world.Spawn(std::move(name));
    object.GetTransform().SetPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

// The box is 1 thick, so its centre goes half a unit down to put the top face at the given height.
BoxCollider& PhysicsWorld::Floor(float height) { return StaticBox("Floor", {0, height - 0.5f, 0}, {20, 1, 20}); }

RigidBody& PhysicsWorld::Ball(std::string name, Vector3 position, float radius) {
    SceneObject& object = _world.Spawn(std::move(name));
    object.GetTransform().SetPosition(position);
    object.AddComponent<SphereCollider>().SetRadius(radius);
    return object.AddComponent<RigidBody>();
}

RigidBody& PhysicsWorld::Crate(std::string name, Vector3 position, Vector3 size) {
    SceneObject& object = _world.Spawn(std::move(name));
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object.AddComponent<RigidBody>();
}

// Stretches a unit shape along its local z axis from start to end. For 0.99 to 1.01 in x, the
// centre is at 1 and the z scale is 0.02.
SceneObject& PhysicsWorld::Segment(std::string name, Vector3 start, Vector3 end, float width) {
    SceneObject& object = _world.Spawn(std::move(name));
    Transform& transform = object.GetTransform();
    transform.SetPosition((start + end) * 0.5f);
    transform.SetLocalScale({width, width, Vector3::Distance(start, end)});
    transform.LookAt(start);
    return object;
}

SceneObject& PhysicsWorld::Piece(std::string name, Vector3 start, Vector3 end, float width, bool isStatic) {
    SceneObject& object = Segment(std::move(name), start, end, width);
    CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleAxis::Z);
    // Radius and height are in local units and are scaled with the object: a width of 0.02 gives a
    // world radius of 0.01.
    capsule.SetRadius(0.5f);
    capsule.SetHeight(1.0f);
    if (!isStatic) object.AddComponent<RigidBody>().SetKinematic(true);
    return object;
}

SceneObject& PhysicsWorld::CubePiece(std::string name, Vector3 start, Vector3 end, float width, bool isStatic) {
    SceneObject& object = Segment(std::move(name), start, end, width);
    object.AddComponent<BoxCollider>();
    if (!isStatic) object.AddComponent<RigidBody>().SetKinematic(true);
    return object;
}

}  // namespace ballpoint
