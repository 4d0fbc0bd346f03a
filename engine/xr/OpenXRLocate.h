#pragma once

#include <openxr/openxr.h>

#include "engine/xr/XRUsage.h"

namespace ballpoint {

struct XRDeviceState;

// Locates `space` in `base` at `time` and sets what the runtime knows of it on the device: the
// pose under the two usages given and, when asked, velocity and angular velocity. What the
// runtime does not know stays unreported.
void LocateOnDevice(XrSpace space, XrSpace base, XrTime time, XRDeviceState& device, XRUsage position, XRUsage rotation,
                    bool withVelocity);

}  // namespace ballpoint
