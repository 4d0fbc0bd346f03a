#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

void HandTrackingSystem::SetHandTracking(bool handTracking) {
    if (handTracking == IsHandTracking) return;
    IsHandTracking = handTracking;
    onHandTrackingChange.Raise(handTracking);
}

}  // namespace ballpoint
