#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace ballpoint {

// Scalar helpers shared by the whole engine and game. Angles are degrees unless a
// function says radians; the trigonometric wrappers take and return radians.
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr float INFINITY_F = std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal), not the machine epsilon.
inline constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

constexpr float Abs(float value) { return value < 0.0f ? -value : value; }
template <std::signed_integral T>
constexpr T Abs(T value) { return value < 0 ? -value : value; }

constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
// Integer overloads are templates so that Min(aFloat, 0) still picks the float form.
template <std::integral T>
constexpr T Min(T a, T b) { return a < b ? a : b; }
template <std::integral T>
constexpr T Max(T a, T b) { return a > b ? a : b; }

// True when the two differ by less than one millionth of the larger magnitude
// (or by a few denormals near zero).
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), EPSILON * 8.0f);
}

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
template <std::integral T>
constexpr T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where value lies between a and b, clamped to 0..1; a == b gives 0.
constexpr float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}
// Hermite ease between 0 and 1 as t goes from 0 to 1, then mapped onto from..to.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return LerpUnclamped(from, to, t);
}

// Steps current toward target by at most maxDelta, never past it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float value) { return std::sqrt(value); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Atan(float value) { return std::atan(value); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
// Inputs are clamped to -1..1 so rounding noise cannot produce NaN.
inline float Acos(float value) { return std::acos(Clamp(value, -1.0f, 1.0f)); }
inline float Asin(float value) { return std::asin(Clamp(value, -1.0f, 1.0f)); }
inline float Pow(float base, float exponent) { return std::pow(base, exponent); }
inline float Exp(float power) { return std::exp(power); }
inline float Log(float value) { return std::log(value); }
inline float Floor(float value) { return std::floor(value); }
inline float Ceil(float value) { return std::ceil(value); }
inline bool IsFinite(float value) { return std::isfinite(value); }

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float value);
// The integer forms saturate at the int range and give 0 for NaN.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);

// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Lerp that takes the short way round; the result is not wrapped.
float LerpAngle(float a, float b, float t);

// Critically damped spring toward target. currentVelocity is read and updated, so the
// caller keeps it between calls. The change per call is limited to maxSpeed * smoothTime
// and the result never passes the target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// SmoothDamp toward the nearest equivalent of target; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

}  // namespace Mathf
}  // namespace ballpoint
