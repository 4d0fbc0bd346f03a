#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/xr/XRNode.h"
#include "engine/xr/XRPoseTarget.h"

namespace ballpoint {

// Puts its object where a tracked device is: the rig's head and hand anchors. In every input phase
// (before any frame hook), the local pose becomes the device's position and rotation in the
// tracking space, so the object belongs directly under the tracking-space object. While the device
// is missing, or does not report a pose, the object stays where it was; a controller anchor that
// follows tracked hands then takes that hand's root pose while the runtime tracks it, as the
// headset runtime moves its hand anchors with the hands.
class TrackedAnchor final : public Component, public XRPoseTarget {
public:
    static void Describe(Describer<TrackedAnchor>& describer);

    ~TrackedAnchor() override;

    XRNode node = XRNode::Head;
    bool applyPosition = true;
    bool applyRotation = true;
    bool followTrackedHand = false;

    void ApplyTrackedPose(const XRFrameState& state) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace ballpoint
