/*
 * Implements the scalar helpers that need rounding, wrapping or state. The angle functions turn
 * the target into a signed short-way difference through DeltaAngle, itself built on Repeat, then
 * apply the plain scalar step. Damping keeps its only state in the caller's velocity.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace ballpoint::Mathf {

namespace {

// A float-to-int cast outside the int range is undefined, so saturate first.
int SaturateToInt(float wholeValue) {
    // NaN fails both range tests below and would otherwise reach the cast.
    if (std::isnan(wholeValue)) return 0;
    // INT_MAX has no exact float, so the test uses 2^31. The lower limit -2^31 is exact and may be
    // cast, hence the strict < there.
    if (wholeValue >= 2147483648.0f) return INT_MAX;
    if (wholeValue < -2147483648.0f) return INT_MIN;
    return static_cast<int>(wholeValue);
}

}  // namespace

float Round(float value) {
    // Infinity minus its own floor would be NaN.
    if (!std::isfinite(value)) return value;
    const float below = std::floor(value);
    // Exact for every float: below is within one of value.
    const float fraction = value - below;
    if (fraction > 0.5f) return below + 1.0f;
    if (fraction < 0.5f) return below;
    // Only ties get here: -2.5 has below = -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

int RoundToInt(float value) { return SaturateToInt(Round(value)); }
int FloorToInt(float value) { return SaturateToInt(std::floor(value)); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }

float Repeat(float t, float length) {
    // Flooring wraps negatives upward: -30 with length 360 gives -30 + 360 = 330.
    const float wrapped = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds up to length itself; the wrapped range excludes it.
    return wrapped >= length ? 0.0f : wrapped;
}

float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    // Folds a double-length period: t = 5, length 3 gives 3 - |5 - 3| = 1.
    return length - Abs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target as given: 350 to 10 yields 10 with maxDelta 30, but 355 with maxDelta 5.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Aim at a target moved no further than maxChange away, as the speed limit asks.
    const float reachableTarget = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = reachableTarget + (change + temp) * decay;

    // Equal signs mean the step passed the target; clearing the velocity stops it from carrying on
    // beyond.
    if ((target - current) * (output - target) > 0.0f) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime,
                      maxSpeed, deltaTime);
}

}  // namespace ballpoint::Mathf
