/*
 * Adds a fourth component to the vector arithmetic, and every operator treats w like the other
 * three. Under the convention of w = 1 for points and 0 for directions, sums and differences
 * therefore keep their meaning by themselves. Conversion to and from Vector3 is explicit, with the
 * caller choosing w on the way in.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Vector3.h"

namespace ballpoint {

// Homogeneous coordinates and matrix columns. == compares exactly.
struct Vector4 {
    // A default value has w = 0 and so counts as a direction, not as the origin point.
    float x = 0, y = 0, z = 0, w = 0;

    // w = 1 for a point, 0 for a direction.
    static constexpr Vector4 FromVector3(Vector3 v, float wValue) { return {v.x, v.y, v.z, wValue}; }
    // Drops w without dividing by it; after a perspective projection, divide by w first.
    constexpr Vector3 Xyz() const { return {x, y, z}; }

    // The index must be 0..3; with NDEBUG defined, any index outside 0..2 selects w.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    // w counts too, so the origin as a point, {0, 0, 0, 1}, has length 1.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// Point minus point gives w = 1 - 1 = 0, a direction; point plus direction stays at w = 1.
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
// Divides w as well, so v / v.w ends with w = 1 when w isn't zero.
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace ballpoint
