#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/TrackedHandState.h"

namespace ballpoint {

// One of the runtime's tracked hands, as a component the rig carries (with a HandSkeleton on the
// same object). Reads this frame's runtime state; an untracked hand reads low confidence, no pinch
// and its last known scale.
class TrackedHand final : public Component {
public:
    static void Describe(Describer<TrackedHand>& describer);

    Handedness handedness = Handedness::Left;

    bool IsTracked() const;
    TrackingConfidence GetFingerConfidence(HandFinger finger) const;
    bool GetFingerIsPinching(HandFinger finger) const;
    // 0..1.
    float GetFingerPinchStrength(HandFinger finger) const;
    float HandScale() const;
};

}  // namespace ballpoint
