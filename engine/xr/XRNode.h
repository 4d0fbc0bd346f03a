#pragma once

#include <cstdint>

#include "engine/xr/XRDeviceCharacteristics.h"

namespace ballpoint {

// The tracked places the rig cares about, each served by the first device that has its
// characteristics.
enum class XRNode : std::uint8_t { Head, LeftController, RightController };

constexpr XRDeviceCharacteristics CharacteristicsOf(XRNode node) {
    switch (node) {
        case XRNode::Head: return XRDeviceCharacteristics::HeadMounted;
        case XRNode::LeftController:
            return XRDeviceCharacteristics::Left | XRDeviceCharacteristics::Controller |
                   XRDeviceCharacteristics::HeldInHand;
        case XRNode::RightController:
            return XRDeviceCharacteristics::Right | XRDeviceCharacteristics::Controller |
                   XRDeviceCharacteristics::HeldInHand;
    }
    return XRDeviceCharacteristics::None;
}

}  // namespace ballpoint
