/*
 * Tests and grows axis-aligned boxes by comparing their low and high corners on each axis. The
 * faces belong to the box, so boxes that merely touch intersect.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace ballpoint {

bool Bounds::Contains(Vector3 point) const {
    const Vector3 low = Min(), high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 low = Min(), high = Max();
    const Vector3 otherLow = other.Min(), otherHigh = other.Max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
           high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    const Vector3 low = Min(), high = Max();
    return {Mathf::Clamp(point.x, low.x, high.x), Mathf::Clamp(point.y, low.y, high.y),
            Mathf::Clamp(point.z, low.z, high.z)};
}

// A point inside is its own closest point, which makes the result 0.
float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
    const float half = amount * 0.5f;
    // Expand(2) adds 1 to each extent; a negative amount shrinks the box.
    extents += Vector3{half, half, half};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box between the latest entry and the earliest exit.
    const Vector3 low = Min(), high = Max();
    float entry = -Mathf::INFINITY_F;
    float exit = Mathf::INFINITY_F;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray parallel to these two faces never crosses them, and dividing by 0 would give NaN
        // for an origin lying on a face.
        if (direction == 0.0f) {
            if (origin < low[axis] || origin > high[axis]) return false;
            continue;
        }
        float enter = (low[axis] - origin) / direction;
        float leave = (high[axis] - origin) / direction;
        // Towards lower values the high face comes first: with faces at 1 and 3, origin 5 and
        // direction -1, the quotients 4 and 2 are swapped to 2 and 4.
        if (enter > leave) std::swap(enter, leave);
        entry = Mathf::Max(entry, enter);
        exit = Mathf::Min(exit, leave);
        if (entry > exit) return false;
    }
    // The whole box lies behind the origin.
    if (exit < 0.0f) return false;
    // A negative entry means the origin is inside, which gives 0. The distance is in multiples of
    // ray.direction, and a miss leaves it untouched.
    distance = Mathf::Max(entry, 0.0f);
    return true;
}

}  // namespace ballpoint
