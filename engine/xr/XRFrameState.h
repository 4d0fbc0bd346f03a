#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xr/HeadsetRuntimeState.h"
#include "engine/xr/RuntimePlatform.h"
#include "engine/xr/XRDeviceState.h"
#include "engine/xr/XRInputSubsystemState.h"
#include "engine/xr/XRView.h"

namespace ballpoint {

// The complete input of one frame, as one backend poll produces it: the XR device layer, the
// headset runtime and the runtime facts. Recordings store exactly this, so a replay that feeds the
// same frames back gives the game the same input.
struct XRFrameState {
    std::string loadedRuntimeName;  // empty: no XR runtime loaded
    float displayRefreshRate = 0;   // Hz
    RuntimePlatform platform = RuntimePlatform::Linux;
    bool xrDeviceActive = false;

    std::vector<XRDeviceState> devices;  // in the order searches see them
    std::vector<XRInputSubsystemState> inputSubsystems;
    HeadsetRuntimeState runtime;
    // The headset's eyes, left first, when the backend renders for one; empty otherwise.
    std::vector<XRView> views;

    XRDeviceState* FindDevice(std::uint32_t id);
    const XRDeviceState* FindDevice(std::uint32_t id) const;

    friend bool operator==(const XRFrameState&, const XRFrameState&) = default;
};

}  // namespace ballpoint
