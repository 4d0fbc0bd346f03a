/*
 * Static queries that look up the XRModule on each call and read its current frame state, with a
 * fallback value when there is no module. Device and subsystem lists are rebuilt into the caller's
 * vector as handles made from an id or a name, not from the state itself. The tracking-space type
 * is the one setting passed on to the module.
 */
#include "engine/xr/XRDevices.h"

#include "engine/core/Engine.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

void XRDevices::GetDevices(std::vector<InputDevice>& devices) {
    // None has no flags to miss, so HasAll accepts every device.
    GetDevicesWithCharacteristics(XRDeviceCharacteristics::None, devices);
}

void XRDevices::GetDevicesWithCharacteristics(XRDeviceCharacteristics characteristics,
                                              std::vector<InputDevice>& devices) {
    // Cleared before the module lookup, so that a missing module leaves an empty list and not the
    // caller's old entries.
    devices.clear();
    const XRModule* module = Engine::FindModule<XRModule>();
    if (!module) return;
    for (const XRDeviceState& device : module->State().devices) {
        if (HasAll(device.characteristics, characteristics)) devices.emplace_back(device.id);
    }
}

InputDevice XRDevices::FirstDeviceWith(XRDeviceCharacteristics characteristics) {
    const XRModule* module = Engine::FindModule<XRModule>();
    if (!module) return {};
    for (const XRDeviceState& device : module->State().devices) {
        if (HasAll(device.characteristics, characteristics)) return InputDevice(device.id);
    }
    // Reached when no device has all the flags; the default-constructed handle stands for no
    // device.
    return {};
}

std::string XRDevices::LoadedRuntimeName() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? module->State().loadedRuntimeName : std::string();
}

float XRDevices::DisplayRefreshRate() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? module->State().displayRefreshRate : 0.0f;
}

RuntimePlatform XRDevices::Platform() {
    const XRModule* module = Engine::FindModule<XRModule>();
    // Linux is also the default of XRFrameState::platform, so a missing module and an untouched
    // state give the same answer.
    return module ? module->State().platform : RuntimePlatform::Linux;
}

bool XRDevices::IsDeviceActive() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module && module->State().xrDeviceActive;
}

void XRDevices::GetInputSubsystems(std::vector<XRInputSubsystem>& subsystems) {
    subsystems.clear();
    const XRModule* module = Engine::FindModule<XRModule>();
    if (!module) return;
    for (const XRInputSubsystemState& subsystem : module->State().inputSubsystems) {
        subsystems.emplace_back(subsystem.name);
    }
}

void XRDevices::SetTrackingSpaceType(TrackingSpaceType type) {
    // Without a module the request is dropped and not remembered for later.
    if (XRModule* module = Engine::FindModule<XRModule>()) module->SetTrackingSpaceType(type);
}

TrackingSpaceType XRDevices::GetTrackingSpaceType() {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? module->GetTrackingSpaceType() : TrackingSpaceType::Stationary;
}

}  // namespace ballpoint
