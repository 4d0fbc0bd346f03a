#include "engine/tween/TweenValue.h"

#include <cmath>
#include <limits>

namespace ballpoint {

float Interpolate(float start, float end, float eased) { return start + (end - start) * eased; }

int Interpolate(int start, int end, float eased) {
    // In double, so that 32-bit values keep every whole number and the span cannot overflow.
    const double span = static_cast<double>(end) - static_cast<double>(start);
    const double value = static_cast<double>(start) + std::nearbyint(span * static_cast<double>(eased));
    constexpr double LOWEST = std::numeric_limits<int>::lowest();
    constexpr double HIGHEST = std::numeric_limits<int>::max();
    if (value <= LOWEST) return std::numeric_limits<int>::lowest();
    if (value >= HIGHEST) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

Vector3 Interpolate(Vector3 start, Vector3 end, float eased) { return Vector3::LerpUnclamped(start, end, eased); }

// Unclamped like the other kinds, so a Back ease overshoots colours too.
Color Interpolate(Color start, Color end, float eased) { return Color::LerpUnclamped(start, end, eased); }

}  // namespace ballpoint
