#pragma once

#include <limits>

#include "engine/content/Describer.h"

namespace ballpoint {

// A spring that pulls one joint axis (or the whole rotation) towards its rest pose: force =
// positionSpring * offset - positionDamper * speed, at most maximumForce. Zero spring and damper
// leave the axis undriven.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::max();

    static void Describe(Describer<JointDrive>& describer);

    friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

}  // namespace ballpoint
