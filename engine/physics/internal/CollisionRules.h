#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ballpoint {

class ColliderState;
struct ActorView;

// Who collides with whom: the layer matrix, ignored collider pairs, and which kinds of objects
// need to meet at all. Only pairs that can matter are paired: something dynamic against anything,
// or a trigger against something that belongs to a rigid body (or a character capsule). Resting
// static and kinematic pieces therefore never pair with each other.
class CollisionRules {
public:
    CollisionRules();

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    void Ignore(std::uint64_t serialA, std::uint64_t serialB, bool ignore);
    bool IsIgnored(std::uint64_t serialA, std::uint64_t serialB) const;
    // A collider is gone for good: its ignored pairs go too.
    void Forget(std::uint64_t serial);

    // Layers and ignored pairs. The quick form uses the layers the states last read, which is
    // what is checked for every pair every step; the other reads the objects' layers first. A
    // pair the quick form refuses is confirmed with fresh layers, and so is every pair that
    // touches, so a layer change takes effect within a step.
    bool CollidersCollide(const ColliderState& a, const ColliderState& b) const;
    bool CollidersCollideNow(const ColliderState& a, const ColliderState& b) const;
    // The kinds of the two objects call for a pair.
    bool WantsPair(const ActorView& a, const ActorView& b) const;
    // WantsPair, and the collider rules when each object stands for one collider.
    bool WantsContact(const ActorView& a, const ActorView& b) const;

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    static Key MakeKey(std::uint64_t a, std::uint64_t b) { return a < b ? Key{a, b} : Key{b, a}; }

    std::uint32_t _layerMasks[32];
    std::set<Key> _ignored;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> _partners;
};

}  // namespace ballpoint
