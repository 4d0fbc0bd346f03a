#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// An axis-aligned box given by its centre and half size. All tests are inclusive:
// a point on a face is contained, and boxes that only touch intersect.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;

    // Grows the box just enough to hold point / other.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (extents by half of it).
    void Expand(float amount);

    // True when the ray meets the box; distance is where it enters, along the ray's
    // (unit) direction, and 0 when the origin is already inside. A box behind the origin
    // is not hit.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace ballpoint
