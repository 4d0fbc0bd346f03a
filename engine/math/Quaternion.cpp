#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace ballpoint {

namespace {

// The arithmetic runs in double: the float inputs are exact there, so Euler read-back
// near gimbal lock and angles between nearly equal rotations stay accurate.
constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG2RAD_D = PI_D / 180.0;
constexpr double RAD2DEG_D = 180.0 / PI_D;

struct QuatD {
    double x, y, z, w;
};

struct Vec3D {
    double x, y, z;
};

QuatD ToD(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToF(QuatD q) { return {float(q.x), float(q.y), float(q.z), float(q.w)}; }
Vec3D ToD(Vector3 v) { return {v.x, v.y, v.z}; }

QuatD MultiplyD(QuatD a, QuatD b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double DotD(QuatD a, QuatD b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
double DotD(Vec3D a, Vec3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double LengthD(Vec3D v) { return std::sqrt(DotD(v, v)); }
Vec3D CrossD(Vec3D a, Vec3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3D ScaledD(Vec3D v, double s) { return {v.x * s, v.y * s, v.z * s}; }

// Unit quaternion, or Identity when there is no direction to keep.
QuatD UnitD(QuatD q) {
    const double length = std::sqrt(DotD(q, q));
    if (length < 1e-30) return {0, 0, 0, 1};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

QuatD AxisRotation(Vec3D unitAxis, double radians) {
    const double s = std::sin(radians * 0.5);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5)};
}

// Rotation whose matrix has the three given orthonormal columns.
QuatD FromBasis(Vec3D right, Vec3D up, Vec3D forward) {
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    QuatD q;
    // Divide by the largest of the four candidates so nothing is lost near a half turn.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return UnitD(q);
}

// Degrees wrapped into [0, 360) as a float; rounding can never yield 360 itself.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    const float result = float(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

QuatD SlerpD(QuatD a, QuatD b, double t) {
    double cosine = DotD(a, b);
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double weightA = 1.0 - t, weightB = t;
    // Below this gap sin(theta) is too small to divide by; the chord is the arc there.
    if (1.0 - cosine > 1e-10) {
        const double theta = std::acos(std::min(cosine, 1.0));
        const double sine = std::sin(theta);
        weightA = std::sin((1.0 - t) * theta) / sine;
        weightB = std::sin(t * theta) / sine;
    }
    return UnitD({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                       a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB});
}

// Cosine of x at which the Euler read-back treats the rotation as gimbal locked. Float
// rotations built at exactly x = +-90 land well inside it; the error of taking z = 0
// there is of the same size as the threshold, in radians.
constexpr double GIMBAL_COSINE = 1e-6;

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const QuatD qx = AxisRotation({1, 0, 0}, xDegrees * DEG2RAD_D);
    const QuatD qy = AxisRotation({0, 1, 0}, yDegrees * DEG2RAD_D);
    const QuatD qz = AxisRotation({0, 0, 1}, zDegrees * DEG2RAD_D);
    return ToF(MultiplyD(MultiplyD(qy, qx), qz));
}

Vector3 Quaternion::EulerAngles() const {
    const QuatD q = UnitD(ToD(*this));
    // Matrix entries of Ry * Rx * Rz that the angles can be read from.
    const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double m02 = 2 * (q.x * q.z + q.w * q.y);
    const double m10 = 2 * (q.x * q.y + q.w * q.z);
    const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double m20 = 2 * (q.x * q.z - q.w * q.y);
    const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    // m12 = -sin x; m10 = cos x sin z, m11 = cos x cos z.
    const double cosX = std::hypot(m10, m11);
    const double xRadians = std::atan2(-m12, cosX);
    double yRadians, zRadians;
    if (cosX > GIMBAL_COSINE) {
        yRadians = std::atan2(m02, m22);
        zRadians = std::atan2(m10, m11);
    } else {
        // With cos x = 0, m00 = cos(y -+ z) and m20 = -sin(y -+ z): put it all in y.
        yRadians = std::atan2(-m20, m00);
        zRadians = 0;
    }
    return {WrapDegrees(xRadians * RAD2DEG_D), WrapDegrees(yRadians * RAD2DEG_D),
            WrapDegrees(zRadians * RAD2DEG_D)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vec3D a = ToD(axis);
    const double length = LengthD(a);
    if (length < 1e-30) return Identity();
    return ToF(AxisRotation(ScaledD(a, 1.0 / length), degrees * DEG2RAD_D));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const QuatD q = UnitD(ToD(*this));
    const double sine = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (sine < 1e-12) {
        degrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    degrees = float(2.0 * std::atan2(sine, q.w) * RAD2DEG_D);
    axis = {float(q.x / sine), float(q.y / sine), float(q.z / sine)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vec3D f = ToD(forward);
    const double forwardLength = LengthD(f);
    if (forwardLength < 1e-30) return Identity();
    f = ScaledD(f, 1.0 / forwardLength);

    const Vec3D u = ToD(up);
    const Vec3D right = CrossD(u, f);
    const double rightLength = LengthD(right);
    // No usable up: the plane of forward and up is undefined.
    if (rightLength <= 1e-9 * LengthD(u) || rightLength < 1e-30) {
        return FromToRotation(Vector3::Forward(), forward);
    }
    const Vec3D r = ScaledD(right, 1.0 / rightLength);
    return ToF(FromBasis(r, CrossD(f, r), f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vec3D a = ToD(from), b = ToD(to);
    const double lengthA = LengthD(a), lengthB = LengthD(b);
    if (lengthA < 1e-30 || lengthB < 1e-30) return Identity();
    a = ScaledD(a, 1.0 / lengthA);
    b = ScaledD(b, 1.0 / lengthB);

    const double cosine = DotD(a, b);
    if (1.0 + cosine < 1e-12) {
        // Opposite: any perpendicular axis will do; prefer one that keeps Up for Forward.
        Vec3D axis = CrossD(a, {1, 0, 0});
        if (LengthD(axis) < 1e-6) axis = CrossD(a, {0, 1, 0});
        axis = ScaledD(axis, 1.0 / LengthD(axis));
        return ToF({axis.x, axis.y, axis.z, 0});
    }
    // Half-way quaternion: (a x b, 1 + a.b) has twice the half angle's cosine and sine.
    const Vec3D c = CrossD(a, b);
    return ToF(UnitD({c.x, c.y, c.z, 1.0 + cosine}));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const double sqrLength = DotD(ToD(q), ToD(q));
    if (sqrLength < 1e-60) return Identity();
    return {float(-q.x / sqrLength), float(-q.y / sqrLength), float(-q.z / sqrLength),
            float(q.w / sqrLength)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation's half angle from atan2, which is exact for tiny angles.
    const QuatD conjugateA{-double(a.x), -double(a.y), -double(a.z), double(a.w)};
    const QuatD relative = MultiplyD(conjugateA, ToD(b));
    const double sine = std::sqrt(relative.x * relative.x + relative.y * relative.y +
                                  relative.z * relative.z);
    return float(2.0 * std::atan2(sine, std::abs(relative.w)) * RAD2DEG_D);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return ToF(SlerpD(UnitD(ToD(a)), UnitD(ToD(b)), t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const double sign = Dot(a, b) < 0 ? -1.0 : 1.0;
    const double weightA = 1.0 - t, weightB = sign * t;
    return ToF(UnitD({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                           a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    if (maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Normalize(Quaternion q) { return ToF(UnitD(ToD(q))); }

bool Quaternion::Approximately(Quaternion a, Quaternion b, float maxDegrees) {
    return Angle(a, b) <= maxDegrees;
}

}  // namespace ballpoint
