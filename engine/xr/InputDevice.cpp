/*
 * Answers queries about a device by looking its id up in the XR module's current state on each
 * call. Handles hold just the id, so they keep no pointer that a disconnect could leave dangling.
 * Reads go through Resolve, while haptic impulses go to the module itself.
 */
#include "engine/xr/InputDevice.h"

#include "engine/core/Engine.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {

// Null both when there is no XR module and when its state has no device with this id; callers
// treat the two alike. Use the pointer within the call and do not store it.
const XRDeviceState* Resolve(std::uint32_t id) {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? module->State().FindDevice(id) : nullptr;
}

// The type of the caller's variable selects the kind of value asked for, so the public overloads
// can share this body.
template <class T>
bool Read(std::uint32_t id, XRUsage usage, T& value) {
    const XRDeviceState* device = Resolve(id);
    return device && device->TryGet(usage, value);
}

}  // namespace

bool InputDevice::IsValid() const { return Resolve(_id) != nullptr; }

std::string InputDevice::Name() const {
    const XRDeviceState* device = Resolve(_id);
    return device ? device->name : std::string();
}

std::string InputDevice::Manufacturer() const {
    const XRDeviceState* device = Resolve(_id);
    return device ? device->manufacturer : std::string();
}

XRDeviceCharacteristics InputDevice::Characteristics() const {
    const XRDeviceState* device = Resolve(_id);
    return device ? device->characteristics : XRDeviceCharacteristics::None;
}

bool InputDevice::TryGetFeatureValue(XRUsage usage, bool& value) const { return Read(_id, usage, value); }
bool InputDevice::TryGetFeatureValue(XRUsage usage, float& value) const { return Read(_id, usage, value); }
bool InputDevice::TryGetFeatureValue(XRUsage usage, Vector2& value) const { return Read(_id, usage, value); }
bool InputDevice::TryGetFeatureValue(XRUsage usage, Vector3& value) const { return Read(_id, usage, value); }
bool InputDevice::TryGetFeatureValue(XRUsage usage, Quaternion& value) const { return Read(_id, usage, value); }

bool InputDevice::TryGetHapticCapabilities(HapticCapabilities& capabilities) const {
    const XRDeviceState* device = Resolve(_id);
    // Leaves the caller's capabilities untouched on failure.
    if (!device) return false;
    capabilities = device->haptics;
    return true;
}

bool InputDevice::SendHapticImpulse(std::uint32_t channel, float amplitude, float duration) const {
    XRModule* module = Engine::FindModule<XRModule>();
    return module && module->SendHapticImpulse(_id, channel, amplitude, duration);
}

}  // namespace ballpoint
