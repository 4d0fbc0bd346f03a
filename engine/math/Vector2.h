/*
 * Does two-component float arithmetic by value, so apart from the compound assignments and writes
 * through the mutable index operator, operations leave their operands alone. Lengths come from the
 * squared length, and normalising divides by that length unless it is too small. The clamped
 * interpolation only limits t and then hands over to the unclamped one. The componentwise minimum,
 * maximum and clamping come from Mathf.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace ballpoint {

// A 2D value: stick axes, texture coordinates, flat positions. == compares exactly;
// use Approximately for tolerance.
struct Vector2 {
    float x = 0, y = 0;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    // Returns a reference, so v[1] = 3 writes y. The index must be 0 or 1; with NDEBUG defined the
    // assert is gone and every index but 0 selects y.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    // Skips the square root, which is enough for comparing lengths as long as the other side is
    // squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero for vectors too short to have a direction.
    Vector2 Normalized() const {
        const float length = Magnitude();
        // Tested before dividing, so a zero vector never yields 0 / 0. {3, 4} has length 5 and
        // becomes {0.6, 0.8}.
        if (length <= 1e-5f) return Zero();
        return {x / length, y / length};
    }

    constexpr Vector2& operator+=(Vector2 other) { x += other.x; y += other.y; return *this; }
    constexpr Vector2& operator-=(Vector2 other) { x -= other.x; y -= other.y; return *this; }
    constexpr Vector2& operator*=(float scale) { x *= scale; y *= scale; return *this; }
    // No check for zero: under IEEE floats a zero divisor leaves infinities or NaN in the
    // components.
    constexpr Vector2& operator/=(float divisor) { x /= divisor; y /= divisor; return *this; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding in a + (b -
    // a) can miss b by a little, so don't test for arrival with ==.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: {1, 5} and {3, 2} give {1, 2}, the
    // lower corner of their bounding rectangle.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // True when the two points lie closer than maxDistance.
    static constexpr bool Approximately(Vector2 a, Vector2 b, float maxDistance = 1e-5f) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        // Both sides are squared to avoid a root; a distance equal to the limit still counts as a
        // match.
        return dx * dx + dy * dy <= maxDistance * maxDistance;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
// As usual for floats, 0 equals -0, and a vector holding NaN is unequal even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace ballpoint
