/*
 * Gather turns the manifolds of a step into _next, a sorted list with one entry per touching
 * collider pair. Dispatch walks it alongside _touching, the list from the dispatch before, to find
 * what began, went on or ended, and then calls the components on both sides. Gather must run
 * before each Dispatch: Dispatch leaves _next empty, so a second one in a row would report the
 * touching pairs as ended. Events are copied out in full before the first callback, because
 * callbacks may change the scene and Forget edits _touching.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ContactHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ActorView.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

namespace {

// A dynamic body's velocity as it came into the step (the solver has stopped it since); a
// kinematic one's is that of its move during the step.
Vector3 VelocityOf(const ColliderState& state) {
    // A collider without a rigid body counts as standing still.
    if (!state.body || !state.body->rigid) return Vector3::Zero();
    if (state.body->IsDynamic()) return state.body->velocityBefore;
    return FromBullet(state.body->rigid->getLinearVelocity());
}

// The components that hear about one side of a contact: the collider's object, then its rigid
// body's object when that is another one. Taken before any of them is called.
std::vector<Ref<Component>> Recipients(const ColliderState& side) {
    std::vector<Ref<Component>> recipients;
    auto take = [&recipients](SceneObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components()) {
            if (component->IsAlive()) recipients.emplace_back(component.get());
        }
    };
    SceneObject& own = side.collider->Owner();
    take(own);
    // The comparison with the collider's own object keeps components from being called twice when
    // collider and body share an object.
    if (side.body && side.body->body && &side.body->body->Owner() != &own) take(side.body->body->Owner());
    return recipients;
}

}  // namespace

ContactTracker::ContactTracker(PhysicsScene& scene) : _scene(scene) {}

void ContactTracker::Gather() {
    _next.clear();
    btCollisionDispatcher& dispatcher = _scene.World().Dispatcher();
    const CollisionRules& rules = _scene.Rules();
    const float offset = _scene.Settings().contactOffset;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> stale;

    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        // Most manifolds only hold look-ahead points: nothing touches there.
        bool near = false;
        for (int j = 0; j < count && !near; ++j) near = manifold->getContactPoint(j).getDistance() <= offset;
        if (!near) continue;
        const ActorView first = ActorView::Of(manifold->getBody0());
        const ActorView second = ActorView::Of(manifold->getBody1());
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& contact = manifold->getContactPoint(j);
            // One manifold can cover several colliders of a compound body, so each point is traced
            // to its own pair by child index. Points of the same pair are merged after the sort.
            ColliderState* a = first.ColliderAt(contact.m_index0);
            ColliderState* b = second.ColliderAt(contact.m_index1);
            if (!a || !b || a == b || !a->collider || !b->collider) continue;
            const bool trigger = a->IsTrigger() || b->IsTrigger();
            // Solid pairs count as touching slightly before they meet, triggers only once they do.
            // With an offset of 0.01, a point at distance 0.005 is a solid contact but not a
            // trigger overlap.
            if (contact.getDistance() > (trigger ? 0.0f : offset)) continue;
            if (!rules.CollidersCollideNow(*a, *b)) {
                // Left over from before the rules changed: Bullet must make this pair afresh.
                stale.emplace_back(manifold->getBody0(), manifold->getBody1());
                continue;
            }
            Vector3 normal = FromBullet(contact.m_normalWorldOnB);
            // The lower serial becomes a, whichever order Bullet used, so a pair has the same key
            // in every step. Bullet's normal points from its second body to its first, so it must
            // flip with the swap to keep pointing towards a.
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            Pair pair;
            pair.low = a->serial;
            pair.high = b->serial;
            pair.a = a;
            pair.b = b;
            pair.trigger = trigger;
            if (!trigger) {
                const Vector3 middle = (FromBullet(contact.getPositionWorldOnA()) + FromBullet(contact.getPositionWorldOnB())) * 0.5f;
                pair.points.push_back({middle, normal, contact.getDistance()});
            }
            _next.push_back(std::move(pair));
        }
    }
    // Manifolds come in a fixed order, so a stable sort keeps the points' order fixed too.
    std::stable_sort(_next.begin(), _next.end(), Before);
    // Equal keys are now neighbours and are folded in place, with kept counting the finished
    // entries. Keys (4,9), (4,9), (5,7) end as two entries: the first holds the points of both,
    // and (5,7) moves from index 2 to index 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _next.size(); ++i) {
        if (kept > 0 && _next[kept - 1].low == _next[i].low && _next[kept - 1].high == _next[i].high) {
            auto& points = _next[kept - 1].points;
            points.insert(points.end(), _next[i].points.begin(), _next[i].points.end());
            continue;
        }
        // Skipped when the entry is already in its place, since moving a vector onto itself may
        // lose its contents.
        if (kept != i) _next[kept] = std::move(_next[i]);
        ++kept;
    }
    _next.resize(kept);

    // Done only after the loop, because cleaning a pair can remove manifolds from the array that
    // the loop walks by index.
    for (const auto& [objectA, objectB] : stale) {
        _scene.World().CleanPair(*const_cast<btCollisionObject*>(objectA), *const_cast<btCollisionObject*>(objectB));
    }
}

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    std::size_t before = 0, now = 0;
    auto add = [&events](Change change, const Pair& pair) {
        // Velocities are taken here, before callbacks run, so a callback that changes a body's
        // speed does not alter what later ones are told.
        events.push_back({change, pair, VelocityOf(*pair.a), VelocityOf(*pair.b)});
    };
    // Merges two sorted lists, so events come out in key order too. If (1,2), (3,4) touched before
    // and (3,4), (3,5) touch now, the result is End for (1,2), Continue for (3,4) and Start for
    // (3,5).
    while (before < _touching.size() || now < _next.size()) {
        if (now == _next.size() || (before < _touching.size() && Before(_touching[before], _next[now]))) {
            const Pair& ended = _touching[before++];
            add(ended.trigger ? Change::Exit : Change::End, ended);
            // These points date from an earlier step, so an ended collision is reported without
            // contacts.
            events.back().pair.points.clear();
        } else if (before == _touching.size() || Before(_next[now], _touching[before])) {
            const Pair& started = _next[now++];
            add(started.trigger ? Change::Enter : Change::Start, started);
        } else {
            // Taken from the new list, so the event carries this step's points. A trigger pair
            // that goes on sends nothing.
            const Pair& kept = _next[now++];
            ++before;
            if (!kept.trigger) add(Change::Continue, kept);
        }
    }
    // Swapped before any delivery, so a Forget made during a callback drops pairs from the current
    // list.
    std::swap(_touching, _next);
    _next.clear();
    for (const Event& event : events) Deliver(event);
}

void ContactTracker::Deliver(const Event& event) const {
    const bool trigger = event.change == Change::Enter || event.change == Change::Exit;
    // Side a, the lower serial, hears first. The states are reached through plain pointers, so
    // they must outlive the delivery even when their collider is gone.
    for (bool toA : {true, false}) {
        // A callback may have disabled or destroyed either side: what left hears nothing more.
        if (!event.pair.a->collider || !event.pair.b->collider) return;
        if (trigger) {
            DeliverTrigger(event, toA);
        } else {
            DeliverCollision(event, toA);
        }
    }
}

void ContactTracker::DeliverCollision(const Event& event, bool toA) const {
    const ColliderState& self = toA ? *event.pair.a : *event.pair.b;
    const ColliderState& other = toA ? *event.pair.b : *event.pair.a;
    Collision collision;
    collision.collider = other.collider;
    collision.rigidBody = other.body ? Ref<RigidBody>(other.body->body) : Ref<RigidBody>();
    // The other side's velocity as seen from the receiver: if self moves at 3 along x and the
    // other at -2, the result is -5.
    collision.relativeVelocity = toA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
    collision.contacts.reserve(event.pair.points.size());
    for (const Point& point : event.pair.points) {
        // Stored normals point towards a, so they are turned for b; each receiver gets normals
        // that point towards itself.
        collision.contacts.push_back(
            {point.position, toA ? point.normal : -point.normal, point.separation, self.collider, other.collider});
    }
    for (const Ref<Component>& recipient : Recipients(self)) {
        Component* component = recipient.Get();
        // Checked again right before each call, since an earlier recipient may have destroyed this
        // component or deactivated its object.
        if (!component || !component->Owner().ActiveInHierarchy()) continue;
        switch (event.change) {
            case Change::Start: ContactHooks::CollisionStart(*component, collision); break;
            case Change::Continue: ContactHooks::CollisionContinue(*component, collision); break;
            default: ContactHooks::CollisionEnd(*component, collision); break;
        }
    }
}

void ContactTracker::DeliverTrigger(const Event& event, bool toA) const {
    const ColliderState& self = toA ? *event.pair.a : *event.pair.b;
    Collider& other = *(toA ? event.pair.b : event.pair.a)->collider;
    for (const Ref<Component>& recipient : Recipients(self)) {
        Component* component = recipient.Get();
        if (!component || !component->Owner().ActiveInHierarchy()) continue;
        if (event.change == Change::Enter) {
            ContactHooks::TriggerEnter(*component, other);
        } else {
            ContactHooks::TriggerExit(*component, other);
        }
    }
}

void ContactTracker::Forget(const ColliderState& state) {
    // Must come before the erase, because the partners are found through the pairs about to be
    // dropped.
    WakePartners(state);
    _touching.erase(std::remove_if(_touching.begin(), _touching.end(),
                                   [&state](const Pair& pair) { return pair.a == &state || pair.b == &state; }),
                    _touching.end());
}

void ContactTracker::WakePartners(const ColliderState& state) const {
    for (const Pair& pair : _touching) {
        const ColliderState* other = pair.a == &state ? pair.b : (pair.b == &state ? pair.a : nullptr);
        // A sleeping body is not simulated, so one resting on a collider that leaves would hang in
        // place unless woken.
        if (other && other->body && other->body->rigid) other->body->rigid->activate(true);
    }
}

}  // namespace ballpoint
