/*
 * Makes GrabPoint known to the content layer and ties each of its eight settings to a text key
 * spelled like the field, so renaming a field leaves existing content readable only if its key
 * string stays unchanged.
 */
#include "interaction/GrabPoint.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<GrabPoint> REGISTRATION("GrabPoint");
}  // namespace

void GrabPoint::Describe(Describer<GrabPoint>& describer) {
    describer.Field("HandPose", &GrabPoint::HandPose)
        .Field("LeftHandIsValid", &GrabPoint::LeftHandIsValid)
        .Field("RightHandIsValid", &GrabPoint::RightHandIsValid)
        .Field("MaxDegreeDifferenceAllowed", &GrabPoint::MaxDegreeDifferenceAllowed)
        .Field("IndexBlendMin", &GrabPoint::IndexBlendMin)
        .Field("IndexBlendMax", &GrabPoint::IndexBlendMax)
        .Field("ThumbBlendMin", &GrabPoint::ThumbBlendMin)
        .Field("ThumbBlendMax", &GrabPoint::ThumbBlendMax);
}

}  // namespace ballpoint
