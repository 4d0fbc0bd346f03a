#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class SphereCollider;

// The fingertip that push buttons sense on a tracked hand: a small trigger sphere on a kinematic
// body, in the layer "HandColliders", on the index-tip bone of the HandSkeleton beside it. It is
// made once the skeleton has that bone, and made again whenever the skeleton is built anew. It
// senses only while the runtime tracks the hand, so that a hand that is lost lets go of a button
// it was on. Buttons know it for a fingertip by the TrackedHand on this object.
class TrackedFingertip final : public Component {
public:
    static void Describe(Describer<TrackedFingertip>& describer);

    static constexpr const char* OBJECT_NAME = "IndexTipTrigger";

    float radius = 0.008f;

    // Null until the skeleton has an index tip.
    SphereCollider* Trigger() const { return _trigger.Get(); }

protected:
    void OnAfterEveryFrame() override;
    void OnDisabled() override;

private:
    void Make(Transform& tip);

    Ref<SphereCollider> _trigger;
};

}  // namespace ballpoint
