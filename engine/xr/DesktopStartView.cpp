/*
 * Gives the world position of the first start-view marker in the frame of the head anchor's
 * parent, so that it can be set directly against head positions in the tracking space.
 */
#include "engine/xr/DesktopStartView.h"

#include "engine/content/Registration.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/xr/TrackedAnchor.h"

namespace ballpoint {

namespace {
const ComponentRegistration<DesktopStartView> REGISTRATION("DesktopStartView");
}  // namespace

void DesktopStartView::Describe(Describer<DesktopStartView>&) {}

std::optional<Vector3> DesktopStartView::TargetInTrackingSpace() {
    const DesktopStartView* view = FindFirst<DesktopStartView>();
    if (!view) return std::nullopt;
    for (const TrackedAnchor* anchor : FindAll<TrackedAnchor>()) {
        if (anchor->node != XRNode::Head) continue;
        const Transform* trackingSpace = anchor->GetTransform().Parent();
        const Vector3 target = view->GetTransform().Position();
        // A head anchor without a parent has world space as its frame, so the world position is
        // the answer as it stands.
        return trackingSpace ? trackingSpace->InverseTransformPoint(target) : target;
    }
    return std::nullopt;
}

}  // namespace ballpoint
