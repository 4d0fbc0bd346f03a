#pragma once

#include <cstdint>
#include <string>

namespace ballpoint {

// An XR input subsystem as a backend reports it: which tracking-origin modes it would take.
struct XRInputSubsystemState {
    std::string name;
    std::uint32_t supportedOriginModes = 0;  // TrackingOriginModeBit of each

    friend bool operator==(const XRInputSubsystemState&, const XRInputSubsystemState&) = default;
};

}  // namespace ballpoint
