#include "input/InputRules.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ballpoint {

float InputRules::CorrectValue(float value) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const float scaled = value * 1000.0f;
    return std::nearbyint(scaled) / 1000.0f;
}

Vector2 InputRules::ApplyDeadZones(Vector2 axis, float deadZoneX, float deadZoneY) {
    if (Mathf::Abs(axis.x) < deadZoneX) axis.x = 0;
    if (Mathf::Abs(axis.y) < deadZoneY) axis.y = 0;
    return axis;
}

}  // namespace ballpoint
