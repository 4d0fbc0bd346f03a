/*
 * Decides which colliders may meet, from a 32 by 32 layer matrix held as bit masks, a set of
 * ignored serial pairs, and the kinds of the two objects. WantsPair looks at kinds alone,
 * CollidersCollide at layers and ignored pairs, and WantsContact joins the two. The ignored set
 * and the partner lists must change together, since Forget finds a collider's pairs through its
 * list.
 */
#include "engine/physics/internal/CollisionRules.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/ColliderState.h"

namespace ballpoint {

namespace {

// Also guards the shifts below: shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

CollisionRules::CollisionRules() { std::fill(std::begin(_layerMasks), std::end(_layerMasks), 0xffffffffu); }

void CollisionRules::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3
        // and bit 3 of row 5.
        _layerMasks[layerA] |= 1u << layerB;
        _layerMasks[layerB] |= 1u << layerA;
    } else {
        _layerMasks[layerA] &= ~(1u << layerB);
        _layerMasks[layerB] &= ~(1u << layerA);
    }
}

bool CollisionRules::LayersCollide(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return true;
    return (_layerMasks[layerA] & (1u << layerB)) != 0;
}

void CollisionRules::Ignore(std::uint64_t serialA, std::uint64_t serialB, bool ignore) {
    if (serialA == serialB) return;
    const Key key = MakeKey(serialA, serialB);
    if (ignore) {
        // A pair already in the set stops here, so a partner is listed only once.
        if (!_ignored.insert(key).second) return;
        _partners[serialA].push_back(serialB);
        _partners[serialB].push_back(serialA);
        return;
    }
    if (_ignored.erase(key) == 0) return;
    auto unlink = [this](std::uint64_t from, std::uint64_t partner) {
        auto& list = _partners[from];
        list.erase(std::remove(list.begin(), list.end(), partner), list.end());
        if (list.empty()) _partners.erase(from);
    };
    unlink(serialA, serialB);
    unlink(serialB, serialA);
}

bool CollisionRules::IsIgnored(std::uint64_t serialA, std::uint64_t serialB) const {
    return !_ignored.empty() && _ignored.count(MakeKey(serialA, serialB)) != 0;
}

void CollisionRules::Forget(std::uint64_t serial) {
    auto found = _partners.find(serial);
    if (found == _partners.end()) return;
    // Copied because each Ignore call below shrinks this very list, and the last one erases it
    // from the map.
    const std::vector<std::uint64_t> partners = found->second;
    for (std::uint64_t partner : partners) Ignore(serial, partner, false);
}

bool CollisionRules::CollidersCollide(const ColliderState& a, const ColliderState& b) const {
    if (!a.collider || !b.collider) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    return !IsIgnored(a.serial, b.serial);
}

bool CollisionRules::CollidersCollideNow(const ColliderState& a, const ColliderState& b) const {
    if (!a.collider || !b.collider) return false;
    a.layer = a.collider->Owner().Layer();
    b.layer = b.collider->Owner().Layer();
    return CollidersCollide(a, b);
}

bool CollisionRules::WantsPair(const ActorView& a, const ActorView& b) const {
    if (a.body && a.body == b.body) return false;
    if (a.dynamic || b.dynamic) return true;
    const bool sensed = a.trigger || b.trigger;
    const bool moving = a.body || b.body || a.character || b.character;
    return sensed && moving;
}

bool CollisionRules::WantsContact(const ActorView& a, const ActorView& b) const {
    if (!WantsPair(a, b)) return false;
    if (a.collider && b.collider) {
        // Cached layers may be out of date, so a refusal is checked again with fresh ones, which
        // also updates the cache. An outdated acceptance passes here and is caught when
        // ContactTracker::Gather reads the touching points.
        return CollidersCollide(*a.collider, *b.collider) || CollidersCollideNow(*a.collider, *b.collider);
    }
    return true;
}

}  // namespace ballpoint
