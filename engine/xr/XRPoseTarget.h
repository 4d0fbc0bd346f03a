#pragma once

namespace ballpoint {

struct XRFrameState;

// Something that takes tracked poses in the input phase, before any component's frame hooks run
// (tracked anchors, hand skeletons). Register with XRModule::AddPoseTarget while enabled and remove
// before dying.
class XRPoseTarget {
public:
    virtual void ApplyTrackedPose(const XRFrameState& state) = 0;

protected:
    ~XRPoseTarget() = default;
};

}  // namespace ballpoint
