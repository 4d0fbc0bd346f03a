#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSettings.h"

namespace ballpoint {

class Collider;
class PhysicsScene;

// The physics of the running engine: owns the Bullet world and takes part in the frame. Each fixed
// step it
//   1. brings in what changed since the last step (components enabled or disabled, transforms
//      set, settings changed), each body at the pose it has now;
//   2. runs one Bullet step of exactly the fixed step;
//   3. writes the poses of dynamic bodies (and of kinematic bodies moved by physics moves) back
//      to their transforms;
//   4. sends the step's contact changes to the components of both objects: collision start,
//      continue and end, trigger enter and exit, ordered by the pair of colliders' creation order
//      (lower first, then higher) and, for each pair, to the lower collider's side first. Each
//      side is every component of the collider's object, then of its rigid body's object when
//      that is another one; components hear while their object is active, enabled or not.
//      Solid colliders touch within PhysicsSettings::contactOffset; triggers when they overlap.
//      Collision callbacks need a dynamic body on one side, trigger callbacks a rigid body (or
//      a character capsule) on one side.
// Callbacks may destroy objects, disable colliders, switch bodies between kinematic and dynamic,
// and query; what they change takes effect from the next callback that it concerns.
// Kinematic bodies moved by physics moves stay awake for a second after the last one and rest
// again after that, so that thousands of resting pieces cost Bullet nothing per step.
//
// Components find the module through Engine::FindModule<PhysicsModule>().
class PhysicsModule final : public EngineModule {
public:
    explicit PhysicsModule(PhysicsSettings settings = {});
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    const PhysicsSettings& Settings() const;

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // The layer collision matrix: every pair of layers collides until told otherwise.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // Kept until one of the two colliders is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

    // Brings in what changed now; steps and queries do this themselves.
    void SyncTransforms();

    // Bullet objects and touching pairs, for tests and benchmarks.
    std::size_t CollisionObjectCount() const;
    std::size_t TouchingPairCount() const;

    void SimulatePhysicsStep(Engine& engine, float fixedDeltaTime) override;

    // The layer's internals, for its components.
    PhysicsScene& Scene() { return *_scene; }

private:
    std::unique_ptr<PhysicsScene> _scene;
};

}  // namespace ballpoint
