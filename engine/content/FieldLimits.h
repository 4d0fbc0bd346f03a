#pragma once

#include <string>

#include "engine/content/FieldAccess.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// Physical limits of authored numbers, far beyond anything a level needs and far inside what the
// simulation and the score arithmetic can carry: a mass of 3e38 or a paint capacity of 3e38 passes
// the type's own range but makes bodies non-finite or overflows the score. Each is a FieldCheck
// for Describer::Field and Describer::Property.
namespace FieldLimits {

inline constexpr float MAX_MASS = 100000.0f;     // kilograms
inline constexpr float MAX_SPEED = 100.0f;       // metres per second
inline constexpr float MAX_PAINT = 100000.0f;    // paint units
inline constexpr float MAX_DISTANCE = 10000.0f;  // metres from the origin along each axis

// Above 0, at most MAX_MASS.
std::string Mass(const float& kilograms);
// From 0 to MAX_SPEED.
std::string Speed(const float& metresPerSecond);
// From 0 to MAX_PAINT.
std::string Paint(const float& units);
// Each axis from -MAX_DISTANCE to MAX_DISTANCE.
std::string Position(const Vector3& metres);

}  // namespace FieldLimits

}  // namespace ballpoint
