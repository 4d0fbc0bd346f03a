/*
 * The static entry point to physics, which finds the running module on each call and forwards to
 * it. Queries go through QueryScene, which flushes pending changes, and then through a filter
 * built from the layer mask and trigger choice. Settings go straight to the module without that
 * flush. With no module, queries find nothing, setters do nothing and getters return defaults, so
 * callers need no check of their own.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/PhysicsQueries.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

PhysicsModule* Module() {
    PhysicsModule* module = Engine::FindModule<PhysicsModule>();
    // Static, so the error appears once per run however many calls fail. The lookup itself is
    // repeated each time, so a module that starts later is still found.
    static bool logged = false;
    if (!module && !logged) {
        logged = true;
        Log::Error("No physics module is running: physics queries find nothing and settings are not kept.");
    }
    return module;
}

// Flushed first, so that the query sees every change made so far.
PhysicsScene* QueryScene() {
    PhysicsModule* module = Module();
    if (!module) return nullptr;
    module->Scene().Flush();
    return &module->Scene();
}

// Turns the three-way trigger choice into a yes or no. Collide includes triggers whatever the
// scene says, UseGlobal follows the scene's setting, and any other value leaves them out. With the
// scene setting off, for instance, UseGlobal skips triggers but Collide still reports them.
PhysicsQueries::Filter MakeFilter(const PhysicsScene& scene, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsQueries::Filter filter;
    filter.layerMask = layerMask;
    filter.triggers = triggers == QueryTriggers::Collide ||
                      (triggers == QueryTriggers::UseGlobal && scene.QueriesHitTriggers());
    return filter;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsScene* scene = QueryScene();
    // The null test must come first, because both the query and MakeFilter dereference the scene.
    return scene && PhysicsQueries::Raycast(*scene, ray, maxDistance, MakeFilter(*scene, layerMask, triggers), hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    PhysicsScene* scene = QueryScene();
    if (!scene) return {};
    return PhysicsQueries::RaycastAll(*scene, ray, maxDistance, MakeFilter(*scene, layerMask, triggers));
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsScene* scene = QueryScene();
    return scene && PhysicsQueries::SphereCast(*scene, Ray(origin, direction), radius, maxDistance,
                                               MakeFilter(*scene, layerMask, triggers), hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsScene* scene = QueryScene();
    if (!scene) return {};
    return PhysicsQueries::OverlapSphere(*scene, position, radius, MakeFilter(*scene, layerMask, triggers));
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (PhysicsModule* module = Module()) module->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsModule* module = Module();
    // Without a module no pair counts as ignored.
    return module && module->IsIgnoringCollision(a, b);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (PhysicsModule* module = Module()) module->SetLayerCollision(layerA, layerB, collide);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsModule* module = Module();
    // The module answers whether the layers collide, so the result is negated. The module test
    // stays outside the negation, so a missing module gives false, meaning not ignored.
    return module && !module->LayersCollide(layerA, layerB);
}

Vector3 Physics::Gravity() {
    PhysicsModule* module = Module();
    // A default-constructed PhysicsSettings supplies the fallback, which keeps the default value
    // defined in one place.
    return module ? module->Gravity() : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsModule* module = Module()) module->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsModule* module = Module();
    return module ? module->QueriesHitTriggers() : PhysicsSettings{}.queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsModule* module = Module()) module->SetQueriesHitTriggers(hit);
}

// Asks the module to sync at once; the queries above do not need this call first, since they flush
// for themselves.
void Physics::SyncTransforms() {
    if (PhysicsModule* module = Module()) module->SyncTransforms();
}

}  // namespace ballpoint
