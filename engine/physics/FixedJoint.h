#pragma once

#include "engine/physics/Joint.h"

namespace ballpoint {

// Holds its body to the connected one (or to the world) in the pose they had when it was made.
class FixedJoint final : public Joint {};

}  // namespace ballpoint
