#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

// A rotation as a unit quaternion. Frame: left-handed, y up, z forward; a positive
// angle turns clockwise when looking along the axis, so AngleAxis(90, Up) takes
// Forward to Right and AngleAxis(90, Right) takes Forward to Down. Euler angles are
// degrees applied z, then x, then y: Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0)
// * Euler(0, 0, z). == compares components exactly (q and -q are the same rotation
// but not ==); compare rotations with Angle() or Approximately().
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    // Angles each in [0, 360), with x read as in [-90, 90], such that Euler() of them
    // gives this rotation back. At x = +-90 (gimbal lock) only y - z or y + z is
    // defined; z is then 0 and y carries the whole turn.
    Vector3 EulerAngles() const;

    // degrees about axis (any length); a zero axis gives Identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // degrees in [0, 360]; for a rotation of (nearly) nothing, degrees = 0 and axis = Right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // The rotation that turns Forward into forward and Up as close to up as it can.
    // A zero forward gives Identity; a forward parallel to up (or a zero up) still
    // gives a valid rotation: the shortest turn from Forward to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The shortest rotation taking the direction from to the direction to. Opposite
    // directions give a half turn about an axis perpendicular to from; a zero
    // vector gives Identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees, 0..180, of the turn between the two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Interpolations take the shortest path (b is negated when Dot(a, b) < 0) and return
    // unit quaternions. Slerp and Lerp clamp t to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; a zero quaternion gives Identity.
    static Quaternion Normalize(Quaternion q);
    Quaternion Normalized() const { return Normalize(*this); }

    // True when the two describe rotations at most maxDegrees apart (q and -q match).
    static bool Approximately(Quaternion a, Quaternion b, float maxDegrees = 1e-3f);
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v; q is expected to be of unit length.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * t + Vector3::Cross(axis, t);
}
constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace ballpoint
