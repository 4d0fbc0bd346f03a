#pragma once

#include <cstdint>

namespace ballpoint {

// What a device can do for vibration. Impulses go to a channel below channelCount.
struct HapticCapabilities {
    std::uint32_t channelCount = 0;
    bool supportsImpulse = false;

    friend bool operator==(const HapticCapabilities&, const HapticCapabilities&) = default;
};

}  // namespace ballpoint
