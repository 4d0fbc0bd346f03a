#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "interaction/GrabEnums.h"

namespace ballpoint {

// A preferred place to hold a grabbable: put on a child transform listed in the grabbable's
// GrabPoints. It says which hands may use it, how far the hand's rotation may differ from its own,
// and the hand pose and finger-blend limits the hand model shows while held there.
class GrabPoint : public Component {
public:
    static void Describe(Describer<GrabPoint>& describer);

    HandPoseId HandPose = HandPoseId::Default;
    bool LeftHandIsValid = true;
    bool RightHandIsValid = true;
    // Degrees between the grabber's and this point's world rotation; 360 accepts any angle.
    float MaxDegreeDifferenceAllowed = 360;
    float IndexBlendMin = 0;
    float IndexBlendMax = 0;
    float ThumbBlendMin = 0;
    float ThumbBlendMax = 0;
};

}  // namespace ballpoint
