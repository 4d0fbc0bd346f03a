#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/xr/HapticCapabilities.h"
#include "engine/xr/XRDeviceCharacteristics.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

// One device of the XR device layer as a backend reports it for one frame: identity, what it is,
// and the usages it reports with their values. Plain data: backends fill it, recordings store it.
struct XRDeviceState {
    // Stable while the device stays connected; a device that reconnects comes back with a new id.
    std::uint32_t id = 0;
    std::string name;
    std::string manufacturer;
    XRDeviceCharacteristics characteristics = XRDeviceCharacteristics::None;
    HapticCapabilities haptics;

    // Setting a usage marks it reported. The value must be of the usage's kind (asserted).
    void Set(XRUsage usage, bool value);
    void Set(XRUsage usage, float value);
    void Set(XRUsage usage, Vector2 value);
    void Set(XRUsage usage, Vector3 value);
    void Set(XRUsage usage, Quaternion value);
    void Unreport(XRUsage usage);
    bool Reports(XRUsage usage) const { return (reportedUsages >> static_cast<int>(usage)) & 1u; }

    // False, leaving `value` alone, when the usage is not reported or is of another kind.
    bool TryGet(XRUsage usage, bool& value) const;
    bool TryGet(XRUsage usage, float& value) const;
    bool TryGet(XRUsage usage, Vector2& value) const;
    bool TryGet(XRUsage usage, Vector3& value) const;
    bool TryGet(XRUsage usage, Quaternion& value) const;

    // Bit i set: usage i is reported. Values of unreported usages are kept at zero.
    std::uint32_t reportedUsages = 0;
    // Up to four floats per usage: a flag is 0 or 1, a rotation x, y, z, w.
    std::array<std::array<float, 4>, XR_USAGE_COUNT> values{};

    friend bool operator==(const XRDeviceState&, const XRDeviceState&) = default;

private:
    void Store(XRUsage usage, XRUsageKind kind, std::array<float, 4> value);
    const std::array<float, 4>* Read(XRUsage usage, XRUsageKind kind) const;
};

static_assert(XR_USAGE_COUNT <= 32, "reportedUsages holds one bit per usage");

}  // namespace ballpoint
