/*
 * Copies a tracked device's pose, or a runtime-tracked hand's, onto the object's local transform.
 * The component joins XRModule's pose targets when enabled and leaves them when disabled or
 * destroyed. ApplyTrackedPose works only from the frame state it is given: devices are searched
 * first, and the hand is a fallback for controller anchors.
 */
#include "engine/xr/TrackedAnchor.h"

#include "engine/content/Registration.h"

#include "engine/core/Transform.h"
#include "engine/xr/XRFrameState.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {
const EnumRegistration<XRNode> XR_NODE("XRNode", {{"Head", XRNode::Head},
                                                 {"LeftController", XRNode::LeftController},
                                                 {"RightController", XRNode::RightController}});
const ComponentRegistration<TrackedAnchor> REGISTRATION("TrackedAnchor");
}  // namespace

void TrackedAnchor::Describe(Describer<TrackedAnchor>& describer) {
    describer.Field("node", &TrackedAnchor::node)
        .Field("applyPosition", &TrackedAnchor::applyPosition)
        .Field("applyRotation", &TrackedAnchor::applyRotation)
        .Field("followTrackedHand", &TrackedAnchor::followTrackedHand);
}

// An anchor that was never enabled, or was disabled before, is not registered at this point, so
// RemovePoseTarget has to accept such a target.
TrackedAnchor::~TrackedAnchor() { XRModule::RemovePoseTarget(*this); }

void TrackedAnchor::OnEnabled() { XRModule::AddPoseTarget(*this); }

void TrackedAnchor::OnDisabled() { XRModule::RemovePoseTarget(*this); }

void TrackedAnchor::ApplyTrackedPose(const XRFrameState& state) {
    const XRDeviceCharacteristics wanted = CharacteristicsOf(node);
    for (const XRDeviceState& device : state.devices) {
        if (!HasAll(device.characteristics, wanted)) continue;
        Transform& transform = GetTransform();
        Vector3 position;
        if (applyPosition && device.TryGet(XRUsage::DevicePosition, position)) transform.SetLocalPosition(position);
        Quaternion rotation;
        if (applyRotation && device.TryGet(XRUsage::DeviceRotation, rotation)) {
            transform.SetLocalRotation(rotation.Normalized());
        }
        // The first matching device ends the search even if it reported no pose. The hand fallback
        // below is therefore reached only when no device matches.
        return;
    }
    // A head anchor must leave here, because the choice below would give it the right hand.
    if (!followTrackedHand || node == XRNode::Head) return;
    const TrackedHandState& hand = node == XRNode::LeftController ? state.runtime.leftHand : state.runtime.rightHand;
    if (!hand.tracked) return;
    Transform& transform = GetTransform();
    if (applyPosition) transform.SetLocalPosition(hand.rootPosition);
    if (applyRotation) transform.SetLocalRotation(hand.rootRotation.Normalized());
}

}  // namespace ballpoint
