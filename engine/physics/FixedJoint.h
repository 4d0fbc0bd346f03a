#pragma once

#include "engine/physics/Joint.h"

namespace ballpoint {

// Holds its body to the connected one (or to the world) in the pose they had when it was made.
class FixedJoint final : public Joint {
public:
    // Its authored fields, for content files: the joint's own.
    static void Describe(Describer<FixedJoint>& describer);
};

}  // namespace ballpoint
