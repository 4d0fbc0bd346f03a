#include "handtracking/HandTrackingSystem.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"

namespace ballpoint {

void HandTrackingSystem::SetHandTracking(bool handTracking) {
    if (handTracking == IsHandTracking) return;
    IsHandTracking = handTracking;
    onHandTrackingChange.Raise(handTracking);
}

namespace {
const ComponentRegistration<HandTrackingSystem> REGISTRATION("HandTrackingSystem");
}  // namespace

void HandTrackingSystem::Describe(Describer<HandTrackingSystem>& describer) {
    describer.Field("DoPinchToGrab", &HandTrackingSystem::DoPinchToGrab)
        .Field("LeftIndexTransform", &HandTrackingSystem::LeftIndexTransform)
        .Field("RightIndexTransform", &HandTrackingSystem::RightIndexTransform)
        .Method("SetHandTracking", &HandTrackingSystem::SetHandTracking);
}

}  // namespace ballpoint
