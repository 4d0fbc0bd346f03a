/*
 * Computes each easing curve directly from t, or from the remaining part u = 1 - t for curves that
 * settle at the end.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace ballpoint {

namespace {

constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

float Cube(float v) { return v * v * v; }

}  // namespace

// NaN fails the first comparison and so gives 0.
float Evaluate(Ease ease, float t) {
    // Endpoints are pinned so that every curve lands exactly, whatever its rounding in between.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        // Both halves meet in the middle: at t = 0.5 each formula gives 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic: return Cube(t);
        case Ease::OutCubic: return 1.0f - Cube(u);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * Cube(t) : 1.0f - 4.0f * Cube(u);
        case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(2.0f * t * HALF_PI));
        // At t = 0.5 this is 1 - (0.3377 - 0.4254), about 1.088, so the curve passes its goal
        // before settling.
        case Ease::OutBack: return 1.0f - ((BACK_OVERSHOOT + 1.0f) * Cube(u) - BACK_OVERSHOOT * u * u);
        case Ease::InBack: return (BACK_OVERSHOOT + 1.0f) * Cube(t) - BACK_OVERSHOOT * t * t;
    }
    return t;
}

}  // namespace ballpoint
