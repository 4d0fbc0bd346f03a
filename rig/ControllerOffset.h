#pragma once

#include <string>

#include "engine/content/Describer.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// How far the controller model of a named controller sits from where the hand expects it, for each
// hand: positions in metres, rotations as Euler angles in degrees. A new record moves nothing.
struct ControllerOffset {
    std::string ControllerName;
    Vector3 LeftControllerPositionOffset;
    Vector3 RightControllerPositionOffset;
    Vector3 LeftControllerRotationOffset;
    // Spelled so.
    Vector3 RightControlleRotationOffset;

    static void Describe(Describer<ControllerOffset>& describer) {
        describer.Field("ControllerName", &ControllerOffset::ControllerName)
            .Field("LeftControllerPositionOffset", &ControllerOffset::LeftControllerPositionOffset)
            .Field("RightControllerPositionOffset", &ControllerOffset::RightControllerPositionOffset)
            .Field("LeftControllerRotationOffset", &ControllerOffset::LeftControllerRotationOffset)
            .Field("RightControlleRotationOffset", &ControllerOffset::RightControlleRotationOffset);
    }
};

}  // namespace ballpoint
