/*
 * Checks authored numbers against fixed ranges, giving an empty string for an accepted value and
 * the reason for a refused one.
 */
#include "engine/content/FieldLimits.h"

namespace ballpoint::FieldLimits {

namespace {

std::string Within(float value, float minimum, float maximum, const char* unit) {
    // Both ends are allowed, and NaN is refused because it fails both comparisons.
    if (value >= minimum && value <= maximum) return {};
    return "must be from " + std::to_string(static_cast<long>(minimum)) + " to " +
           std::to_string(static_cast<long>(maximum)) + " " + unit;
}

}  // namespace

std::string Mass(const float& kilograms) {
    // Negated so that NaN is refused along with zero and negative masses.
    if (!(kilograms > 0.0f)) return "must be above 0";
    if (kilograms > MAX_MASS) return "must be at most " + std::to_string(static_cast<long>(MAX_MASS)) + " kg";
    return {};
}

std::string Speed(const float& metresPerSecond) { return Within(metresPerSecond, 0.0f, MAX_SPEED, "m/s"); }

std::string Paint(const float& units) { return Within(units, 0.0f, MAX_PAINT, "units of paint"); }

std::string Position(const Vector3& metres) {
    // The first axis out of range ends the check, so (0, 20000, 0) is refused at y.
    for (const float axis : {metres.x, metres.y, metres.z}) {
        if (std::string problem = Within(axis, -MAX_DISTANCE, MAX_DISTANCE, "m on each axis"); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace ballpoint::FieldLimits
