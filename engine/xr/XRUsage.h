#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ballpoint {

// The kind of value a usage carries; a read of the wrong kind fails like an unreported usage.
enum class XRUsageKind : std::uint8_t { Flag, Float, Axis2D, Vector3, Rotation };

// Named values a device of the XR device layer may report.
enum class XRUsage : std::uint8_t {
    PrimaryButton,
    SecondaryButton,
    MenuButton,
    PrimaryTouch,
    SecondaryTouch,
    Grip,
    Trigger,
    Primary2DAxis,
    Secondary2DAxis,
    Primary2DAxisClick,
    Secondary2DAxisClick,
    Primary2DAxisTouch,
    Secondary2DAxisTouch,
    IndexTouch,
    ThumbTouch,
    DevicePosition,         // tracking space, metres
    DeviceRotation,         // tracking space
    DeviceVelocity,         // metres per second
    DeviceAngularVelocity,  // degrees per second about each axis
    UserPresence,           // the headset is being worn
    PointerPosition,        // the aim pose: where the controller points from, tracking space
    PointerRotation,        // its forward is the pointing direction
    Count
};

inline constexpr int XR_USAGE_COUNT = static_cast<int>(XRUsage::Count);

XRUsageKind KindOf(XRUsage usage);
// Lower camel case ("primaryButton", "primary2DAxisClick"): the names of binding paths.
std::string_view UsageName(XRUsage usage);
std::optional<XRUsage> UsageFromName(std::string_view name);

}  // namespace ballpoint
