#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace ballpoint {

class Collider;

// World queries and settings of the running engine's physics module. Without a module queries
// find nothing, settings read as their defaults, and an error is logged once.
//
// Queries see every change made so far (they bring it in first). Layer masks have bit n set for
// layer n; triggers are reported or not as `triggers` says.
class Physics {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~Layers::MaskOf(Layers::IGNORE_RAYCAST);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance (rays are cut at 100 km).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                              std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider a sphere moving along the ray meets; colliders it overlaps at the start
    // are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The colliders touching or inside the sphere, in creation order. Valid until the end of the frame.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);

    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();
};

}  // namespace ballpoint
