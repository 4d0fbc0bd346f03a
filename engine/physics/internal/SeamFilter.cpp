#include "engine/physics/internal/SeamFilter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"

namespace ballpoint {

namespace {

// A face this near a body carries it (it may hover a hair above after crossing a seam); any
// contact beyond zero distance is a look-ahead.
constexpr float RESTING = 0.001f;
// A contact normal this close to a box's face normal is on that face.
constexpr float ON_FACE = 0.9999f;

bool Dynamic(const btCollisionObject* object) { return !object->isStaticOrKinematicObject(); }

bool Before(const btCollisionObject* a, const btCollisionObject* b) { return std::less<const btCollisionObject*>()(a, b); }

// The face normal (world space) nearest to `outward` when the contact is on an edge or corner of
// a box; zero when it is on a face or the shape is not a box.
btVector3 EdgeFace(const btCollisionObject* object, int childIndex, const btVector3& outward) {
    const btCollisionShape* shape = object->getCollisionShape();
    btMatrix3x3 basis = object->getWorldTransform().getBasis();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return btVector3(0, 0, 0);
        shape = compound->getChildShape(childIndex);
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return btVector3(0, 0, 0);
        basis = basis * compound->getChildTransform(childIndex).getBasis();
    } else if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return btVector3(0, 0, 0);
    }
    const btVector3 local = basis.transpose() * outward;
    const int axis = local.absolute().maxAxis();
    if (std::fabs(local[axis]) >= ON_FACE) return btVector3(0, 0, 0);
    btVector3 face(0, 0, 0);
    face[axis] = local[axis] > 0 ? 1.0f : -1.0f;
    return basis * face;
}

}  // namespace

SeamFilter::SeamFilter(float maxAngleDegrees) : _cosMaxAngle(std::cos(maxAngleDegrees * Mathf::DEG2RAD)) {}

bool SeamFilter::RestsAlong(const btCollisionObject* body, const btVector3& normal, int manifold) const {
    auto it = std::lower_bound(_supports.begin(), _supports.end(), body,
                               [](const Support& entry, const btCollisionObject* key) { return Before(entry.body, key); });
    for (; it != _supports.end() && it->body == body; ++it) {
        if (it->manifold != manifold && it->normal.dot(normal) > _cosMaxAngle) return true;
    }
    return false;
}

void SeamFilter::Apply(btDispatcher& dispatcher) {
    // What each dynamic body rests on: its touching contacts' normals, pointing at it.
    _supports.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > RESTING) continue;
            // Resting on an edge says nothing about the surface: two boxes' edges at a seam must
            // not vouch for each other.
            const btCollisionObject* first = manifold->getBody0();
            const btCollisionObject* second = manifold->getBody1();
            if (Dynamic(first) && EdgeFace(second, point.m_index1, point.m_normalWorldOnB).isZero()) {
                _supports.push_back({first, point.m_normalWorldOnB, i});
            }
            if (Dynamic(second) && EdgeFace(first, point.m_index0, -point.m_normalWorldOnB).isZero()) {
                _supports.push_back({second, -point.m_normalWorldOnB, i});
            }
        }
    }
    if (_supports.empty()) return;
    std::sort(_supports.begin(), _supports.end(), [](const Support& a, const Support& b) { return Before(a.body, b.body); });

    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() <= 0) continue;
            // The normal on the second object points out of it, towards the first.
            bool ghost = false;
            if (Dynamic(first)) {
                const btVector3 face = EdgeFace(second, point.m_index1, point.m_normalWorldOnB);
                ghost = !face.isZero() && RestsAlong(first, face, i);
            }
            if (!ghost && Dynamic(second)) {
                const btVector3 face = EdgeFace(first, point.m_index0, -point.m_normalWorldOnB);
                ghost = !face.isZero() && RestsAlong(second, face, i);
            }
            // So far ahead that the solver lets the body close in freely; the next collision
            // detection measures the point afresh.
            if (ghost) point.m_distance1 = BT_LARGE_FLOAT;
        }
    }
}

}  // namespace ballpoint
