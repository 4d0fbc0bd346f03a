#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// One eye of a headset in one frame: its pose in the tracking space and its field of view, which
// need not be symmetric. Angles in degrees from the view direction: left and down are negative.
struct XRView {
    Vector3 position;
    Quaternion rotation;
    float angleLeft = -45;
    float angleRight = 45;
    float angleUp = 45;
    float angleDown = -45;

    friend bool operator==(const XRView&, const XRView&) = default;
};

}  // namespace ballpoint
