/*
 * Forwards the module's public interface to the one PhysicsScene it owns, where settings,
 * collision rules and the Bullet world are kept. The module holds no state besides that pointer,
 * so getters always read what the scene has now. The scene is built in the constructor and lives
 * as long as the module.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

PhysicsModule::PhysicsModule(PhysicsSettings settings) : _scene(std::make_unique<PhysicsScene>(settings)) {}

// Defaulted here because unique_ptr needs the complete PhysicsScene to delete it, and the header
// only declares that class.
PhysicsModule::~PhysicsModule() = default;

const PhysicsSettings& PhysicsModule::Settings() const { return _scene->Settings(); }

Vector3 PhysicsModule::Gravity() const { return _scene->Gravity(); }

void PhysicsModule::SetGravity(Vector3 gravity) { _scene->SetGravity(gravity); }

bool PhysicsModule::QueriesHitTriggers() const { return _scene->QueriesHitTriggers(); }

void PhysicsModule::SetQueriesHitTriggers(bool hit) { _scene->SetQueriesHitTriggers(hit); }

void PhysicsModule::SetLayerCollision(int layerA, int layerB, bool collide) {
    _scene->SetLayerCollision(layerA, layerB, collide);
}

bool PhysicsModule::LayersCollide(int layerA, int layerB) const { return _scene->Rules().LayersCollide(layerA, layerB); }

void PhysicsModule::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    _scene->IgnoreCollision(a, b, ignore);
}

// Ignored pairs are looked up by the colliders' serials, not by their addresses.
bool PhysicsModule::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return _scene->Rules().IsIgnored(a.Serial(), b.Serial());
}

void PhysicsModule::SyncTransforms() { _scene->Flush(); }

std::size_t PhysicsModule::CollisionObjectCount() const { return _scene->CollisionObjectCount(); }

std::size_t PhysicsModule::TouchingPairCount() const { return _scene->TouchingPairCount(); }

void PhysicsModule::SimulatePhysicsStep(Engine&, float fixedDeltaTime) { _scene->Step(fixedDeltaTime); }

}  // namespace ballpoint
