/*
 * Asks the runtime where a space is and copies the answer, converted to engine axes and units,
 * onto a device. Each part is written only if its valid flag is set, and a failed call returns
 * without writing or logging.
 */
#include "engine/xr/OpenXRLocate.h"

#include "engine/xr/OpenXRCall.h"
#include "engine/xr/OpenXRConvert.h"
#include "engine/xr/XRDeviceState.h"

namespace ballpoint {

void LocateOnDevice(XrSpace space, XrSpace base, XrTime time, XRDeviceState& device, XRUsage position, XRUsage rotation,
                    bool withVelocity) {
    // Chained through location's next pointer, so one xrLocateSpace call fills pose and velocity
    // for the same time.
    auto velocity = OpenXRStruct<XrSpaceVelocity>(XR_TYPE_SPACE_VELOCITY);
    auto location = OpenXRStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION, withVelocity ? &velocity : nullptr);
    if (XR_FAILED(xrLocateSpace(space, base, time, &location))) return;
    if (location.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT)
        device.Set(position, OpenXRConvert::Position(location.pose.position));
    if (location.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)
        device.Set(rotation, OpenXRConvert::Rotation(location.pose.orientation));
    if (!withVelocity) return;
    // Linear velocity mirrors like a position: (1, 2, 3) becomes (1, 2, -3).
    if (velocity.velocityFlags & XR_SPACE_VELOCITY_LINEAR_VALID_BIT)
        device.Set(XRUsage::DeviceVelocity, OpenXRConvert::Position(velocity.linearVelocity));
    if (velocity.velocityFlags & XR_SPACE_VELOCITY_ANGULAR_VALID_BIT)
        device.Set(XRUsage::DeviceAngularVelocity, OpenXRConvert::AngularVelocity(velocity.angularVelocity));
}

}  // namespace ballpoint
