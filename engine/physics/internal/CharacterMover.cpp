/*
 * Moves a character's capsule by sweeping it through the world, apart from the solver. Move first
 * pushes the capsule out of what it overlaps, then lifts it by the step height and any upward
 * motion, slides it across, and lowers it by the lift for the step plus any downward motion. The
 * transform is written once, at the end. Mover holds the enlarged capsule and the limits for one
 * such move, and its Bullet callbacks share Blocks to decide what stands in the way. The step top
 * must be set before sliding, because the test for ground compares against it.
 */
#include "engine/physics/internal/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

// Limits how often one pass may be turned aside, as in a corner; motion left after the last turn
// is dropped.
constexpr int SLIDE_ITERATIONS = 4;
constexpr int RECOVERY_ITERATIONS = 4;
// Kept between the capsule and what it stopped at, so that the next sweep starts free.
constexpr float BACK_OFF = 1e-4f;
constexpr float NEGLIGIBLE = 1e-6f;
// How far past an edge, and how far up and down, the surface beyond it is looked for.
constexpr float EDGE_PROBE = 0.01f;
// Motion this close to parallel with a surface slides along it rather than into it.
constexpr float TANGENT = 1e-3f;

// What cannot be traced to a present collider does not block: an index out of range, or a state
// whose collider is gone. Triggers are passed through too, and the rules decide the rest.
bool Blocks(const ColliderState& self, const btCollisionObject* object, int childIndex, const CollisionRules& rules) {
    if (object == self.object.get()) return false;
    const ActorView view = ActorView::Of(object);
    const ColliderState* other = view.ColliderAt(childIndex);
    if (!other || !other->collider || other->IsTrigger()) return false;
    return rules.CollidersCollide(self, *other);
}

// The fraction is the part of the motion covered before the hit, so the default of 1 means the way
// is free.
struct Hit {
    bool found = false;
    float fraction = 1;
    Vector3 normal;
    Vector3 point;
};

// Keeps the nearest hit that really blocks. A rejected hit returns the closest fraction unchanged,
// so the sweep still finds what lies behind it.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const ColliderState& self, const CollisionRules& rules, const btVector3& motion)
        : _self(self), _rules(rules), _motion(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self.object.get() || !object->hasContactResponse()) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Bullet puts a compound's child index in this field. A plain shape gives -1, and a lone
        // mesh may give a triangle number; both are harmless, because an object with one collider
        // ignores the index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!Blocks(_self, result.m_hitCollisionObject, child, _rules)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.length2() == 0) return m_closestHitFraction;
        // The motion must not be zero here, as it is normalized too for the test below.
        normal.normalize();
        // Moving along or away from a surface it touches is free.
        if (normal.dot(_motion.normalized()) > -TANGENT) return m_closestHitFraction;
        // Hits need not arrive in order of distance, so a farther one must not replace a nearer.
        if (hit.found && result.m_hitFraction >= hit.fraction) return m_closestHitFraction;
        hit.found = true;
        hit.fraction = result.m_hitFraction;
        hit.normal = FromBullet(normal);
        hit.point = FromBullet(result.m_hitPointLocal);
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    Hit hit;

private:
    const ColliderState& _self;
    const CollisionRules& _rules;
    btVector3 _motion;
};

class ProbeCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ProbeCallback(const ColliderState& self, const CollisionRules& rules, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), _self(self), _rules(rules) {
        // Asks for Bullet's GJK ray cast on convex shapes in place of the default, which is faster
        // but approximate; the slope test depends on the normal found.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != _self.object.get() && object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!Blocks(_self, result.m_collisionObject, child, _rules)) return m_closestHitFraction;
        // The base class keeps the nearest hit and turns its normal to world space.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const ColliderState& _self;
    const CollisionRules& _rules;
};

// Finds the deepest overlap with something that blocks and the push that undoes it. Shallower
// overlaps are left for the next round of Recover.
class DepthCallback final : public btCollisionWorld::ContactResultCallback {
public:
    DepthCallback(const ColliderState& self, const btCollisionObject& query, const CollisionRules& rules)
        : _self(self), _query(query), _rules(rules) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != _self.object.get() && object->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // Bullet may report the two objects in either order, and both the child index and the sign
        // of the normal depend on it.
        const bool queryFirst = first->getCollisionObject() == &_query;
        const btCollisionObject* other = queryFirst ? second->getCollisionObject() : first->getCollisionObject();
        if (!Blocks(_self, other, queryFirst ? secondIndex : firstIndex, _rules)) return 0;
        // Bullet's distance is negative for an overlap: -0.02 is a depth of 0.02. Contacts that
        // are merely near give a negative depth and fail the next test.
        const float depth = -point.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal on the second object points towards the first.
        push = FromBullet(queryFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * depth;
        return 0;
    }

    float deepest = 0;
    Vector3 push;

private:
    const ColliderState& _self;
    const btCollisionObject& _query;
    const CollisionRules& _rules;
};

// The tools and limits of a single move. It keeps references to the scene and the collider state,
// so it must not outlive the call that made it.
class Mover {
public:
    Mover(PhysicsScene& scene, ColliderState& state, const CharacterCapsule& capsule, float radius, float halfCore)
        : _scene(scene), _state(state), _shape(radius, halfCore * 2.0f), _radius(radius), _halfCore(halfCore),
          _walkable(std::cos(capsule.SlopeLimit() * Mathf::DEG2RAD)) {}

    // Both ends use the identity rotation, so the capsule stays upright however the object is
    // turned.
    Hit Sweep(Vector3 from, Vector3 motion) {
        SweepCallback callback(_state, _scene.Rules(), ToBullet(motion));
        _scene.World().Dynamics().convexSweepTest(&_shape, btTransform(btQuaternion::getIdentity(), ToBullet(from)),
                                                  btTransform(btQuaternion::getIdentity(), ToBullet(from + motion)),
                                                  callback, 0);
        return callback.hit;
    }

    // Undoes one overlap at a time and measures again, because a push out of one thing may lead
    // into another. After the last round some overlap can remain.
    void Recover(Vector3& position) {
        btCollisionObject query;
        query.setCollisionShape(&_shape);
        for (int i = 0; i < RECOVERY_ITERATIONS; ++i) {
            query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
            DepthCallback callback(_state, query, _scene.Rules());
            _scene.World().Dynamics().contactTest(&query, callback);
            if (callback.deepest <= BACK_OFF) return;
            position += callback.push;
        }
    }

    // Compares the point with the ends of the capsule's straight part. With the centre at height 1
    // and a half core of 0.5, points up to 0.5 are Below, points from 1.5 are Above, and those
    // between are Sides.
    CollisionFlags Touched(Vector3 point, Vector3 centre) const {
        if (point.y <= centre.y - _halfCore) return CollisionFlags::Below;
        if (point.y >= centre.y + _halfCore) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // The limit is the cosine of the steepest slope allowed. At 45 degrees it is 0.707, so a 30
    // degree slope (0.866) passes and a 60 degree one (0.5) does not.
    bool Walkable(Vector3 normal) const { return normal.y >= _walkable - 1e-4f; }
    // Ground met higher above the feet than a step is a wall, however its edge is rounded. Where
    // the capsule's lower end touches follows from the normal exactly (the sweep's own contact
    // point is only near it).
    bool Walkable(const Hit& hit, Vector3 centre) const {
        if (hit.normal.y <= 0) return false;
        // Goes from the centre down to the middle of the lower round end, then out against the
        // normal. With the centre at height 1, half core and radius 0.5 and a normal straight up,
        // this gives height 0.
        const Vector3 touched = centre - Vector3{0, _halfCore, 0} - hit.normal * _radius;
        if (touched.y > _stepTop) return false;
        if (Walkable(hit.normal)) return true;
        // The rounded end meets the edge of a step at a slant: what counts is the surface beyond it.
        return SurfaceBeyondIsWalkable(touched, hit.normal);
    }

    bool SurfaceBeyondIsWalkable(Vector3 touched, Vector3 normal) const {
        // Against the normal and level, this points into the step. A normal of (-0.8, 0.6, 0)
        // gives a probe 0.01 further along x, from 0.01 above the touched point to 0.01 below it.
        // A normal straight up has already passed the slope test, so there is a direction to take.
        Vector3 inward{-normal.x, 0, -normal.z};
        inward = inward.Normalized() * EDGE_PROBE;
        const btVector3 from = ToBullet(touched + inward + Vector3{0, EDGE_PROBE, 0});
        const btVector3 to = ToBullet(touched + inward - Vector3{0, EDGE_PROBE, 0});
        ProbeCallback probe(_state, _scene.Rules(), from, to);
        _scene.World().Dynamics().rayTest(from, to, probe);
        return probe.hasHit() && Walkable(FromBullet(probe.m_hitNormalWorld.normalized()));
    }
    // A height in world space, not above the feet; it holds for one move.
    void SetStepTop(float height) { _stepTop = height; }

    // Across treats ground that is too steep as an upright wall; Down ends at the first ground
    // that can be stood on.
    enum class Pass { Across, Down };

    // Moves as far as it can along the motion, sliding along what it meets.
    CollisionFlags Slide(Vector3& position, Vector3 motion, Pass pass) {
        CollisionFlags flags = CollisionFlags::None;
        Vector3 remaining = motion;
        for (int i = 0; i < SLIDE_ITERATIONS && remaining.SqrMagnitude() > NEGLIGIBLE * NEGLIGIBLE; ++i) {
            const Hit hit = Sweep(position, remaining);
            if (!hit.found) {
                position += remaining;
                break;
            }
            // Up to the surface, then a hair off it along its normal, so that sliding on starts free.
            position += remaining * hit.fraction + hit.normal * BACK_OFF;
            // The position has already been moved up to the surface, so the point is judged
            // against the capsule as it stands there.
            flags |= Touched(hit.point, position);
            // Stopping here keeps a character on a walkable slope from creeping downhill with each
            // fall.
            if (pass == Pass::Down && Walkable(hit, position)) break;
            remaining *= 1.0f - hit.fraction;
            Vector3 normal = hit.normal;
            // Flattening the normal keeps motion from climbing a steep surface. For motion (1, 0,
            // 0) and normal (-0.8, 0.6, 0), the tilted normal would leave (0.36, 0.48, 0), which
            // rises; the flattened (-1, 0, 0) leaves nothing.
            if (pass == Pass::Across && !Walkable(hit, position)) {
                normal.y = 0;
                normal = normal.Normalized();
                // A normal that points straight up or down has no level part, so there is no wall
                // to slide along.
                if (normal.SqrMagnitude() == 0) break;
            }
            // Taken before the projection shortens the motion. A drop of -1 onto normal (0.8, 0.6,
            // 0) becomes (0.48, -0.64, 0), and scaling by 1 / 0.64 gives (0.75, -1, 0), the full
            // drop again.
            const float drop = remaining.y;
            remaining -= normal * Vector3::Dot(remaining, normal);
            // Off an edge too high to stand on it slides on down until it has dropped all the way.
            if (pass == Pass::Down && remaining.y < -NEGLIGIBLE) remaining *= drop / remaining.y;
        }
        return flags;
    }

private:
    PhysicsScene& _scene;
    ColliderState& _state;
    btCapsuleShape _shape;
    float _radius;
    float _halfCore;
    float _walkable;
    float _stepTop = 0;
};

}  // namespace

CollisionFlags CharacterMover::Move(PhysicsScene& scene, ColliderState& state, CharacterCapsule& capsule, Vector3 motion,
                                    bool wasGrounded) {
    Transform& transform = capsule.GetTransform();
    const Vector3 scale = transform.LossyScale();
    // The capsule stays round, so the larger sideways scale sets its radius; absolute values let
    // mirrored objects work.
    const float girth = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float radius = std::max(capsule.Radius() * girth, 1e-4f);
    // Never less than two radii, or the straight part would be negative: radius 0.5 with height
    // 0.6 becomes height 1, which is a sphere.
    const float height = std::max(capsule.Height() * std::fabs(scale.y), radius * 2.0f);
    const float skin = std::max(capsule.SkinWidth(), 0.0f);
    // From the object's position to the capsule's centre. A move changes neither rotation nor
    // scale, so the same offset leads back at the end.
    const Vector3 offset = transform.TransformPoint(capsule.Center()) - transform.Position();
    Vector3 centre = transform.Position() + offset;

    // The skin thickens the radius but not the core, so it surrounds the capsule evenly. Height 2,
    // radius 0.5 and skin 0.05 sweep as radius 0.55 around a half core of 0.5.
    Mover mover(scene, state, capsule, radius + skin, height * 0.5f - radius);
    mover.Recover(centre);
    // Measured after the recovery, which may have changed the height, and from the feet without
    // the skin. With the centre at 1, height 2 and a step offset of 0.3, the top is 0.3.
    mover.SetStepTop(centre.y - height * 0.5f + std::max(capsule.StepOffset(), 0.0f));

    CollisionFlags flags = CollisionFlags::None;
    const Vector3 across{motion.x, 0, motion.z};
    const bool goesAcross = across.SqrMagnitude() > NEGLIGIBLE * NEGLIGIBLE;
    // Lifted for a step only when walking on the ground; in the air the lift would let a character
    // climb ledges it had not jumped high enough for.
    const float step = goesAcross && wasGrounded ? std::max(capsule.StepOffset(), 0.0f) : 0.0f;
    const float rise = std::max(motion.y, 0.0f);

    float stepped = step;
    if (step + rise > 0) {
        const Vector3 up{0, step + rise, 0};
        const Hit hit = mover.Sweep(centre, up);
        const float travel = hit.found ? std::max(0.0f, up.y * hit.fraction - BACK_OFF) : up.y;
        centre.y += travel;
        // A ceiling may cut the lift short, and only the step's share that was really gained is
        // taken back later. For a step of 0.3 stopped halfway, travel is 0.1499 and so is stepped.
        stepped = std::min(step, travel);
        // A ceiling met by the step's lift alone is not reported, since the character did not ask
        // to go up.
        if (hit.found && rise > 0) flags |= CollisionFlags::Above;
    }
    if (goesAcross) flags |= mover.Slide(centre, across, Mover::Pass::Across);
    // A step of 0.3 and a motion of -0.1 make a fall of 0.4. Rising without a step makes it 0, so
    // the pass down is skipped and cannot undo a jump.
    const float fall = stepped + std::max(-motion.y, 0.0f);
    if (fall > 0) flags |= mover.Slide(centre, Vector3{0, -fall, 0}, Mover::Pass::Down);

    transform.SetPosition(centre - offset);
    return flags;
}

}  // namespace ballpoint
