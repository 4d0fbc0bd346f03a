#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/xr/TrackingOriginMode.h"

namespace ballpoint {

// A handle to an XR input subsystem, by name. One whose subsystem has gone refuses everything.
class XRInputSubsystem {
public:
    XRInputSubsystem() = default;
    explicit XRInputSubsystem(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    bool IsRunning() const;
    // TrackingOriginModeBit of each mode it takes.
    std::uint32_t SupportedTrackingOriginModes() const;
    // True when the subsystem took the mode; unsupported modes are refused.
    bool TrySetTrackingOriginMode(TrackingOriginMode mode) const;
    TrackingOriginMode GetTrackingOriginMode() const;

private:
    std::string _name;
};

}  // namespace ballpoint
