/*
 * Runs ray, sphere and overlap queries through Bullet and turns its reports into RaycastHit values
 * or collider lists. A query on the whole scene hands Bullet a collector: needsCollision turns
 * objects away early, then addSingleResult finds the collider that was hit, filters it and stores
 * it. The filter runs twice because one Bullet body can carry several colliders on different
 * layers. Hits travel as a fraction of the segment from start to end, and the query multiplies by
 * its reach to get a distance. MakeHit then reads the collider's state, so it needs a hit that has
 * one.
 */
#include "engine/physics/internal/PhysicsQueries.h"

#include <algorithm>
#include <map>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/SurfaceCoordinates.h"

namespace ballpoint {

namespace {

// Bullet's default ray against convex shapes is approximate (off by up to a centimetre on small
// boxes); its GJK cast is exact to a fraction of a millimetre.
constexpr unsigned int EXACT_RAYS = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// A hit before it becomes a RaycastHit. A null state means nothing was hit, and triangle stays -1
// unless a triangle mesh was hit.
struct Found {
    ColliderState* state = nullptr;
    float fraction = 1;
    Vector3 point;
    Vector3 normal;
    int triangle = -1;
};

// A hit on a compound names its child in the triangle index; on a lone triangle mesh, the triangle.
void Resolve(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, ColliderState*& state,
             int& triangle) {
    // Bullet passes no shape info for a plain shape, so the index is then -1. When a body owns the
    // object, the index is used up to pick the collider, and triangle stays -1.
    const ActorView view = ActorView::Of(object);
    const int index = info ? info->m_triangleIndex : -1;
    triangle = -1;
    if (view.collider) {
        state = view.collider;
        if (view.collider->shape.IsTriangleMesh()) triangle = index;
    } else {
        state = view.ColliderAt(index);
    }
}

// A body is let through whole, since its colliders can differ in layer; addSingleResult filters
// the one that was really hit. An object with neither a collider nor a body is skipped.
bool BroadAccepts(const btBroadphaseProxy* proxy, const PhysicsQueries::Filter& filter) {
    const ActorView view = ActorView::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (view.collider) return filter.Accepts(*view.collider);
    return view.body != nullptr;
}

// A local normal is turned by the object's rotation only, as a direction has no position. A zero
// normal is returned as it is, because normalizing it would divide by zero.
Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 world = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return FromBullet(world.length2() > 0 ? world.normalized() : world);
}

// Serves both Raycast and RaycastAll. For the closest hit it shortens the ray as it goes, so that
// Bullet can skip what lies further away; for all hits it leaves the ray at full length.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, PhysicsQueries::Filter filter, bool all)
        : _from(from), _to(to), _filter(filter), _all(all) {
        m_flags |= EXACT_RAYS;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadAccepts(proxy, _filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Found found;
        Resolve(result.m_collisionObject, result.m_localShapeInfo, found.state, found.triangle);
        // Returning the unchanged fraction keeps the ray as long as it was, so a collider that is
        // filtered out does not hide those behind it.
        if (!found.state || !_filter.Accepts(*found.state)) return m_closestHitFraction;
        found.fraction = result.m_hitFraction;
        // With a ray from x = 0 to x = 10, a fraction of 0.25 gives the point x = 2.5.
        found.point = FromBullet(_from.lerp(_to, result.m_hitFraction));
        found.normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        if (_all) {
            // One hit per collider: the nearest (a mesh can be hit on several triangles).
            auto [entry, added] = _perCollider.try_emplace(found.state->serial, found);
            if (!added && found.fraction < entry->second.fraction) entry->second = found;
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;
        }
        // The closest fraction starts at 1, so a hit exactly at the end of the ray would fail the
        // first test alone. Checking closest.state as well lets the first accepted hit in.
        if (found.fraction >= m_closestHitFraction && closest.state) return m_closestHitFraction;
        closest = found;
        m_closestHitFraction = found.fraction;
        m_collisionObject = result.m_collisionObject;
        return found.fraction;
    }

    Found closest;
    std::vector<Found> All() const {
        std::vector<Found> all;
        for (const auto& [serial, found] : _perCollider) all.push_back(found);
        // The map runs in order of serial and the sort is stable, so equal fractions keep a fixed
        // order: serials 4 and 9 both hit at 0.5 come out as 4, then 9.
        std::stable_sort(all.begin(), all.end(), [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
        return all;
    }

private:
    btVector3 _from, _to;
    PhysicsQueries::Filter _filter;
    bool _all;
    std::map<std::uint64_t, Found> _perCollider;
};

// Keeps the nearest hit of a moving sphere, shortening the sweep with each accepted hit. It has no
// mode for all hits.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(PhysicsQueries::Filter filter) : _filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadAccepts(proxy, _filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // What the sphere overlaps where it starts is not a hit.
        if (result.m_hitFraction <= 0) return m_closestHitFraction;
        Found found;
        Resolve(result.m_hitCollisionObject, result.m_localShapeInfo, found.state, found.triangle);
        if (!found.state || !_filter.Accepts(*found.state)) return m_closestHitFraction;
        // As with rays, the first accepted hit counts even at fraction 1; later ones must be
        // strictly nearer.
        if (closest.state && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        found.fraction = result.m_hitFraction;
        // Despite its name, Bullet gives this point in world space for a convex sweep, so it is
        // not transformed.
        found.point = FromBullet(result.m_hitPointLocal);
        found.normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        closest = found;
        m_closestHitFraction = found.fraction;
        return found.fraction;
    }

    Found closest;

private:
    PhysicsQueries::Filter _filter;
};

// Gathers the colliders touching one query object. Bullet can report many points for a pair; the
// map keeps one entry per serial and gives the result a fixed order.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& query, PhysicsQueries::Filter filter) : _query(query), _filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadAccepts(proxy, _filter); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // Bullet also reports points that are close but still apart, with a positive distance. A
        // distance of exactly 0 is a touch and counts.
        if (point.getDistance() > 0) return 0;
        // Bullet may put the query object on either side of the pair, so the other object and its
        // child index must be taken from the same, opposite side.
        const bool firstIsQuery = first->getCollisionObject() == &_query;
        const btCollisionObject* other = firstIsQuery ? second->getCollisionObject() : first->getCollisionObject();
        const ActorView view = ActorView::Of(other);
        ColliderState* state = view.ColliderAt(firstIsQuery ? secondIndex : firstIndex);
        if (state && _filter.Accepts(*state)) found.emplace(state->serial, state->collider);
        return 0;
    }

    std::map<std::uint64_t, Collider*> found;

private:
    const btCollisionObject& _query;
    PhysicsQueries::Filter _filter;
};

// The distance comes from the caller, since the fraction means nothing without the reach. A
// collider that belongs to no body gives a null rigidBody.
RaycastHit MakeHit(const Found& found, float distance) {
    RaycastHit hit;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = distance;
    hit.collider = found.state->collider;
    hit.rigidBody = found.state->body ? found.state->body->body : nullptr;
    hit.triangleIndex = found.triangle;
    // The texture coordinate is worked out from the scaled shape in its current world pose, so the
    // hit point and normal must be in world space here.
    const btTransform pose = found.state->WorldPose();
    hit.textureCoord = SurfaceCoordinates::At(found.state->shape.Scaled(), FromBullet(pose.getOrigin()),
                                              FromBullet(pose.getRotation()), found.point, found.normal, found.triangle);
    return hit;
}

// Infinity becomes LONGEST, and a negative length becomes 0, which the callers reject as an empty
// query.
float Reach(float maxDistance) { return std::clamp(maxDistance, 0.0f, PhysicsQueries::LONGEST); }

}  // namespace

// A state whose collider has left is refused before its owner is read. Layer 5, for example, is
// accepted when bit 5 (value 32) is set in the mask; layers must lie in 0 to 31 for the shift to
// be valid.
bool PhysicsQueries::Filter::Accepts(const ColliderState& state) const {
    if (!state.collider) return false;
    const int layer = state.collider->Owner().Layer();
    if ((layerMask & (1u << layer)) == 0) return false;
    return triggers || !state.IsTrigger();
}

// On false, hit is left untouched. With a reach of 50 and a hit at fraction 0.2, the distance is
// 10.
bool PhysicsQueries::Raycast(PhysicsScene& scene, const Ray& ray, float maxDistance, Filter filter, RaycastHit& hit) {
    const float reach = Reach(maxDistance);
    if (reach <= 0 || ray.direction.SqrMagnitude() == 0) return false;
    const btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.GetPoint(reach));
    RayCollector collector(from, to, filter, false);
    scene.World().Dynamics().rayTest(from, to, collector);
    if (!collector.closest.state) return false;
    hit = MakeHit(collector.closest, collector.closest.fraction * reach);
    return true;
}

// Returns at most one hit per collider, nearest first, or an empty list when the ray has no
// length.
std::vector<RaycastHit> PhysicsQueries::RaycastAll(PhysicsScene& scene, const Ray& ray, float maxDistance, Filter filter) {
    std::vector<RaycastHit> hits;
    const float reach = Reach(maxDistance);
    if (reach <= 0 || ray.direction.SqrMagnitude() == 0) return hits;
    const btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.GetPoint(reach));
    RayCollector collector(from, to, filter, true);
    scene.World().Dynamics().rayTest(from, to, collector);
    for (const Found& found : collector.All()) hits.push_back(MakeHit(found, found.fraction * reach));
    return hits;
}

// The distance in the hit is how far the sphere's centre travels before it touches, not the
// distance from the origin to the contact point.
bool PhysicsQueries::SphereCast(PhysicsScene& scene, const Ray& ray, float radius, float maxDistance, Filter filter,
                                RaycastHit& hit) {
    const float reach = Reach(maxDistance);
    if (reach <= 0 || radius <= 0 || ray.direction.SqrMagnitude() == 0) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(ray.origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(ray.GetPoint(reach)));
    SweepCollector collector(filter);
    scene.World().Dynamics().convexSweepTest(&sphere, from, to, collector, 0);
    if (!collector.closest.state) return false;
    hit = MakeHit(collector.closest, collector.closest.fraction * reach);
    return true;
}

// The colliders come back in order of serial, each once. A negative radius finds nothing.
std::vector<Collider*> PhysicsQueries::OverlapSphere(PhysicsScene& scene, Vector3 position, float radius, Filter filter) {
    std::vector<Collider*> colliders;
    if (radius < 0) return colliders;
    // A radius of 0 is a valid question about a single point, so it is raised to a tiny sphere
    // that Bullet can still collide.
    btSphereShape sphere(std::max(radius, 1e-5f));
    // The query object never joins the world. It and its shape live on the stack and are needed
    // only while contactTest runs.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    OverlapCollector collector(query, filter);
    scene.World().Dynamics().contactTest(&query, collector);
    for (const auto& [serial, collider] : collector.found) colliders.push_back(collider);
    return colliders;
}

// No layer or trigger filter applies here. A collider that has no shape yet, or is not placed in
// the world, cannot be hit.
bool PhysicsQueries::RaycastCollider(ColliderState& state, const Ray& ray, float maxDistance, RaycastHit& hit) {
    btCollisionShape* shape = state.shape.Shape();
    // A solid collider under a rigid body has no object of its own, so the body's object stands in
    // for it. The shape and pose are still passed separately, so the body's other colliders are
    // not tested.
    btCollisionObject* object = state.object ? state.object.get() : (state.body ? state.body->rigid.get() : nullptr);
    const float reach = Reach(maxDistance);
    if (!shape || !object || reach <= 0 || ray.direction.SqrMagnitude() == 0) return false;
    const btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.GetPoint(reach));
    // Everything this one shape reports is this collider.
    struct OneCollider final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // Hits that are no nearer are dropped before the triangle is stored, so the triangle
            // belongs to the same hit as the point and normal kept by the base class.
            if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } callback(from, to);
    callback.m_flags |= EXACT_RAYS;
    const btTransform pose = state.WorldPose();
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, shape, pose, callback);
    if (!callback.hasHit()) return false;
    Found found;
    found.state = &state;
    found.fraction = callback.m_closestHitFraction;
    found.point = FromBullet(callback.m_hitPointWorld);
    found.normal = FromBullet(callback.m_hitNormalWorld.length2() > 0 ? callback.m_hitNormalWorld.normalized()
                                                                       : callback.m_hitNormalWorld);
    found.triangle = state.shape.IsTriangleMesh() ? callback.triangle : -1;
    hit = MakeHit(found, found.fraction * reach);
    return true;
}

}  // namespace ballpoint
