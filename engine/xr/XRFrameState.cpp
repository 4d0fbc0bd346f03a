/*
 * Finds a device by scanning the list for its id; id 0 gives null even if a device carries it.
 */
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

XRDeviceState* XRFrameState::FindDevice(std::uint32_t id) {
    if (id == 0) return nullptr;
    for (XRDeviceState& device : devices) {
        if (device.id == id) return &device;
    }
    return nullptr;
}

const XRDeviceState* XRFrameState::FindDevice(std::uint32_t id) const {
    // Casting const away is sound because the other overload modifies nothing, and the result
    // becomes const again on return.
    return const_cast<XRFrameState*>(this)->FindDevice(id);
}

}  // namespace ballpoint
