#pragma once

#include "engine/math/Mathf.h"

namespace ballpoint {

// Rounded to 0.001, halves to the even neighbour: the precision of the rig's reported distances.
inline float RoundToThousandths(float value) { return Mathf::Round(value * 1000.0f) / 1000.0f; }

}  // namespace ballpoint
