#pragma once

#include "engine/content/Describer.h"

namespace ballpoint {

// How far a limited joint axis may go: metres for the linear axes, degrees for the angular ones.
struct SoftJointLimit {
    float limit = 0;

    static void Describe(Describer<SoftJointLimit>& describer);

    friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;
};

}  // namespace ballpoint
