/*
 * Holds the vector operations that need square roots, wider precision or several steps.
 * Normalising, angles and projection form their products in double through two local helpers and
 * narrow to float only at the end. Stepping, clamping and damping stay in float. Nothing is stored
 * between calls: the damping velocity belongs to the caller, who must pass the same variable back
 * each time.
 */
#include "engine/math/Vector3.h"

namespace ballpoint {

namespace {

// Products in double so that very small or very large vectors neither underflow nor overflow.
double DotD(Vector3 a, Vector3 b) {
    // Each first factor is widened before multiplying; widening the finished product would be too
    // late. 1e30 squared overflows a float but fits a double.
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

void CrossD(Vector3 a, Vector3 b, double out[3]) {
    out[0] = double(a.y) * b.z - double(a.z) * b.y;
    out[1] = double(a.z) * b.x - double(a.x) * b.z;
    out[2] = double(a.x) * b.y - double(a.y) * b.x;
}

}  // namespace

Vector3 Vector3::Normalized() const {
    const double length = std::sqrt(DotD(*this, *this));
    // Also keeps the division below away from zero.
    if (length <= NORMALIZE_MIN_LENGTH) return Zero();
    return {float(x / length), float(y / length), float(z / length)};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test comes first because a negative delta skips the second test, and the step below
    // would then divide by zero.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // Scales the whole offset by delta / distance: 10 away with a delta of 2 covers 0.2 of it. A
    // negative delta moves away from target.
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 of |cross| and dot stays exact for tiny angles where acos of the dot does not.
    double cross[3];
    CrossD(from, to, cross);
    // Sine and cosine terms both carry the product of the two lengths, which cancels in atan2, so
    // neither input needs normalising.
    const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    return float(std::atan2(sine, DotD(from, to)) * (180.0 / 3.14159265358979323846));
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    double cross[3];
    CrossD(from, to, cross);
    // Only the sign of this is used, so axis may have any length. Right to Up about Forward gives
    // +90, Up to Right gives -90.
    const double side = axis.x * cross[0] + axis.y * cross[1] + axis.z * cross[2];
    const float angle = Angle(from, to);
    return side < 0.0 ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const double sqrLength = DotD(onNormal, onNormal);
    if (sqrLength == 0.0) return Zero();
    // Dividing by the squared length makes up for a normal that isn't of unit length: {3, 4, 0} on
    // {2, 0, 0} gives 6 / 4 = 1.5, and 1.5 times the normal is {3, 0, 0}.
    const double along = DotD(v, onNormal) / sqrLength;
    return {float(onNormal.x * along), float(onNormal.y * along), float(onNormal.z * along)};
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // With a zero normal the projection is zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Leaves currentVelocity untouched, so a paused frame doesn't lose the motion.
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float step = omega * deltaTime;
    // Approximates exp(-step) without calling it. With smoothTime 0.5 and deltaTime 0.25, omega is
    // 4, step is 1 and decay is 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);

    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Aim at a target no further than the speed limit allows.
    const Vector3 reachableTarget = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    // temp must be computed from the old velocity, so this update has to follow it.
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = reachableTarget + (change + temp) * decay;

    // A positive dot means output lies beyond target as seen from current. Snapping there and
    // clearing the velocity stops the spring from swinging back.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Zero();
    }
    return output;
}

}  // namespace ballpoint
