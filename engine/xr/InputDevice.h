#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/xr/HapticCapabilities.h"
#include "engine/xr/XRDeviceCharacteristics.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

// A handle to a device of the XR device layer. Copy freely. A default handle, or one whose device
// has disconnected, is invalid: its name reads empty and every read fails.
class InputDevice {
public:
    InputDevice() = default;
    explicit InputDevice(std::uint32_t id) : _id(id) {}

    std::uint32_t Id() const { return _id; }
    bool IsValid() const;
    std::string Name() const;
    std::string Manufacturer() const;
    XRDeviceCharacteristics Characteristics() const;

    // False, leaving `value` alone, when the device is invalid, does not report the usage, or
    // reports it as another kind of value.
    bool TryGetFeatureValue(XRUsage usage, bool& value) const;
    bool TryGetFeatureValue(XRUsage usage, float& value) const;
    bool TryGetFeatureValue(XRUsage usage, Vector2& value) const;
    bool TryGetFeatureValue(XRUsage usage, Vector3& value) const;
    bool TryGetFeatureValue(XRUsage usage, Quaternion& value) const;

    bool TryGetHapticCapabilities(HapticCapabilities& capabilities) const;
    // False when the device is invalid, has no impulse support or no such channel.
    bool SendHapticImpulse(std::uint32_t channel, float amplitude, float duration) const;

    friend bool operator==(InputDevice a, InputDevice b) { return a._id == b._id; }

private:
    std::uint32_t _id = 0;
};

}  // namespace ballpoint
