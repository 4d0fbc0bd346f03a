#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace ballpoint {

// A 3D point or direction in the left-handed, y-up, z-forward frame. == compares
// exactly; use Approximately for tolerance. Angles are degrees.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    // Shorter vectors have no usable direction: Normalized() returns zero for them.
    static constexpr float NORMALIZE_MIN_LENGTH = 1e-5f;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const;
    // Normalises in place, with the same zero rule as Normalized().
    void Normalize() { *this = Normalized(); }

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual component formula; in this frame Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle() carrying the sign of Dot(axis, Cross(from, to)); zero counts as positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Component of v along onNormal (any length); zero for a (nearly) zero normal.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Mirror of direction in the plane with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 unitNormal) {
        const float twice = -2.0f * Dot(unitNormal, direction);
        return {direction.x + twice * unitNormal.x, direction.y + twice * unitNormal.y,
                direction.z + twice * unitNormal.z};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Critically damped spring toward target, as Mathf::SmoothDamp but on the vector:
    // currentVelocity is kept by the caller between calls, the change per call is
    // limited to maxSpeed * smoothTime and the result never passes the target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // True when the two points lie no further apart than maxDistance.
    static constexpr bool Approximately(Vector3 a, Vector3 b, float maxDistance = 1e-5f) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz <= maxDistance * maxDistance;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

}  // namespace ballpoint
