#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/xr/InputDevice.h"
#include "engine/xr/RuntimePlatform.h"
#include "engine/xr/TrackingOriginMode.h"
#include "engine/xr/XRDeviceCharacteristics.h"
#include "engine/xr/XRInputSubsystem.h"

namespace ballpoint {

// The XR device layer: the connected devices and the facts of the loaded XR runtime, as of this
// frame's poll. Every query is safe without an XRModule (no devices, empty names, zero rates).
class XRModule;

class XRDevices {
public:
    // Fill `devices` (cleared first) with the connected devices, in the backend's order.
    static void GetDevices(std::vector<InputDevice>& devices);
    // Only devices that have every flag of `characteristics`.
    static void GetDevicesWithCharacteristics(XRDeviceCharacteristics characteristics,
                                              std::vector<InputDevice>& devices);
    // The first such device, or an invalid handle.
    static InputDevice FirstDeviceWith(XRDeviceCharacteristics characteristics);

    // Empty when no XR runtime is loaded.
    static std::string LoadedRuntimeName();
    static float DisplayRefreshRate();
    static RuntimePlatform Platform();
    // Whether an XR device is active (the runtime is presenting).
    static bool IsDeviceActive();

    static void GetInputSubsystems(std::vector<XRInputSubsystem>& subsystems);
    static void SetTrackingSpaceType(TrackingSpaceType type);
    static TrackingSpaceType GetTrackingSpaceType();

    // Raised in the input phase, after the frame's state is in place: first every disconnection,
    // then every connection, then every change of a kept device's name, manufacturer,
    // characteristics or reported usages. Subscribe when enabled; reset when disabled.
    static inline Event<XRModule, InputDevice> deviceConnected;
    static inline Event<XRModule, InputDevice> deviceDisconnected;
    static inline Event<XRModule, InputDevice> deviceConfigChanged;
};

}  // namespace ballpoint
