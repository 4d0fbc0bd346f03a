#pragma once

#include <cstdint>

namespace ballpoint {

// What a device of the XR device layer is; a search asks for devices that have all the given flags.
enum class XRDeviceCharacteristics : std::uint32_t {
    None = 0,
    HeadMounted = 1u << 0,
    Camera = 1u << 1,
    HeldInHand = 1u << 2,
    HandTracking = 1u << 3,
    TrackedDevice = 1u << 4,
    Controller = 1u << 5,
    Left = 1u << 6,
    Right = 1u << 7,
};

constexpr XRDeviceCharacteristics operator|(XRDeviceCharacteristics a, XRDeviceCharacteristics b) {
    return static_cast<XRDeviceCharacteristics>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr XRDeviceCharacteristics operator&(XRDeviceCharacteristics a, XRDeviceCharacteristics b) {
    return static_cast<XRDeviceCharacteristics>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// True when `have` carries every flag of `wanted` (so None matches everything).
constexpr bool HasAll(XRDeviceCharacteristics have, XRDeviceCharacteristics wanted) {
    return (have & wanted) == wanted;
}

}  // namespace ballpoint
