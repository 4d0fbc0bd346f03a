#pragma once

#include "engine/math/Vector2.h"

namespace ballpoint {

// The shared rules of the input bridge's readers: rounding, dead zones and press edges.
class InputRules {
public:
    // value × 1000 in single precision, rounded to the nearest integer with ties to the even one,
    // then / 1000: three decimals, and anything up to 0.0005 becomes 0.
    static float CorrectValue(float value);
    // A component whose magnitude is strictly below its dead zone becomes 0; the other is kept.
    static Vector2 ApplyDeadZones(Vector2 axis, float deadZoneX, float deadZoneY);
    // Crossed the threshold upwards: now ≥ threshold and before < threshold.
    static bool AnalogDown(float before, float now, float threshold) { return now >= threshold && before < threshold; }
    // Let go: before ≥ threshold and now exactly 0.
    static bool TriggerUp(float before, float now, float threshold) { return before >= threshold && now == 0.0f; }
    static bool ButtonDown(bool before, bool now) { return now && !before; }
    static bool ButtonUp(bool before, bool now) { return before && !now; }
};

}  // namespace ballpoint
