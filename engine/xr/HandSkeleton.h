#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/XRPoseTarget.h"

namespace ballpoint {

class SceneObject;
class Transform;
struct TrackedHandState;

// One bone of the skeleton: its runtime id and the scene object that follows it.
struct HandSkeletonBone {
    int id = 0;
    Ref<Transform> transform;
};

// A capsule along a bone, as a child scene object of the bone's object, placed at the capsule's
// centre with its local z along the capsule. The physics layer gives it its collider.
struct HandSkeletonCapsule {
    int boneId = 0;
    Ref<SceneObject> object;
    float radius = 0;
    float height = 0;  // end to end, caps included
};

// The runtime's skeleton of one tracked hand, as scene objects under this component's object.
// The bones and capsules are built the first time the runtime reports the hand with a skeleton
// (rebuilt if the skeleton's bones change), and posed in every input phase while the hand is
// tracked: the object itself takes the hand's root pose in the tracking space, so it belongs
// directly under the tracking-space object. An untracked hand keeps its last pose.
class HandSkeleton final : public Component, public XRPoseTarget {
public:
    static void Describe(Describer<HandSkeleton>& describer);

    ~HandSkeleton() override;

    Handedness handedness = Handedness::Left;

    bool IsInitialized() const { return !_bones.empty(); }
    // In the runtime's order; empty until initialised.
    const std::vector<HandSkeletonBone>& Bones() const { return _bones; }
    const std::vector<HandSkeletonCapsule>& Capsules() const { return _capsules; }
    // The object that follows the bone with this runtime id; null when there is none.
    Transform* Bone(int id) const;

    void ApplyTrackedPose(const XRFrameState& state) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Build(const TrackedHandState& hand);
    bool Matches(const TrackedHandState& hand) const;

    std::vector<HandSkeletonBone> _bones;
    std::vector<HandSkeletonCapsule> _capsules;
    std::vector<Ref<SceneObject>> _built;
};

}  // namespace ballpoint
