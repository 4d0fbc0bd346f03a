#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace ballpoint {

class Collider;
class ColliderState;
class PhysicsScene;

// Ray casts, sphere casts and overlaps against the scene's colliders, through Bullet's own
// queries. A collider takes part when its layer is in the mask and, for triggers, when triggers
// are asked for. The scene is flushed by the caller.
class PhysicsQueries {
public:
    struct Filter {
        std::uint32_t layerMask = 0xffffffffu;
        bool triggers = true;
        bool Accepts(const ColliderState& state) const;
    };

    static bool Raycast(PhysicsScene& scene, const Ray& ray, float maxDistance, Filter filter, RaycastHit& hit);
    static std::vector<RaycastHit> RaycastAll(PhysicsScene& scene, const Ray& ray, float maxDistance, Filter filter);
    static bool SphereCast(PhysicsScene& scene, const Ray& ray, float radius, float maxDistance, Filter filter,
                           RaycastHit& hit);
    static std::vector<Collider*> OverlapSphere(PhysicsScene& scene, Vector3 position, float radius, Filter filter);
    // Against one collider only.
    static bool RaycastCollider(ColliderState& state, const Ray& ray, float maxDistance, RaycastHit& hit);

    // Rays and sweeps longer than this are cut, so that Bullet's arithmetic stays finite.
    static constexpr float LONGEST = 100000.0f;
};

}  // namespace ballpoint
