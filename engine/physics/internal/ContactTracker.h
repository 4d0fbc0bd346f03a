#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace ballpoint {

class ColliderState;
class PhysicsScene;

// Turns Bullet's contact manifolds into contact changes. After each step it collects the pairs of
// colliders that touch (solid pairs within the contact offset, trigger pairs that overlap), sorts
// them by the pair's creation order (lower serial, then higher), compares them with the last
// step's and sends start / continue / end and enter / exit callbacks in that order. A collider
// that leaves takes its pairs with it silently.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsScene& scene);

    void Gather();
    void Dispatch();
    // Drops the collider's pairs without callbacks; the bodies it touched wake up.
    void Forget(const ColliderState& state);
    void WakePartners(const ColliderState& state) const;
    std::size_t TouchingCount() const { return _touching.size(); }

private:
    struct Point {
        Vector3 position;
        Vector3 normal;  // from b towards a
        float separation = 0;
    };
    struct Pair {
        std::uint64_t low = 0, high = 0;
        ColliderState* a = nullptr;  // the lower serial
        ColliderState* b = nullptr;
        bool trigger = false;
        std::vector<Point> points;
    };
    enum class Change { Start, Continue, End, Enter, Exit };
    struct Event {
        Change change;
        Pair pair;
        Vector3 velocityA, velocityB;
    };

    static bool Before(const Pair& x, const Pair& y) { return x.low != y.low ? x.low < y.low : x.high < y.high; }
    void Deliver(const Event& event) const;
    void DeliverCollision(const Event& event, bool toA) const;
    void DeliverTrigger(const Event& event, bool toA) const;

    PhysicsScene& _scene;
    std::vector<Pair> _touching;  // as of the last dispatch, sorted
    std::vector<Pair> _next;
};

}  // namespace ballpoint
