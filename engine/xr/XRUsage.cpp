/*
 * Gives each usage its name and value kind from a single table, and finds a usage from its name by
 * searching the same table.
 */
#include "engine/xr/XRUsage.h"

#include <array>

namespace ballpoint {

namespace {

struct UsageInfo {
    std::string_view name;
    XRUsageKind kind;
};

// Rows must stand in the order of XRUsage, as the enumerator is the index: Grip is 5 and reads the
// sixth row. A row too many fails to compile, but one too few leaves an empty last entry of kind
// Flag.
constexpr std::array<UsageInfo, XR_USAGE_COUNT> USAGES{{
    {"primaryButton", XRUsageKind::Flag},
    {"secondaryButton", XRUsageKind::Flag},
    {"menuButton", XRUsageKind::Flag},
    {"primaryTouch", XRUsageKind::Flag},
    {"secondaryTouch", XRUsageKind::Flag},
    {"grip", XRUsageKind::Float},
    {"trigger", XRUsageKind::Float},
    {"primary2DAxis", XRUsageKind::Axis2D},
    {"secondary2DAxis", XRUsageKind::Axis2D},
    {"primary2DAxisClick", XRUsageKind::Flag},
    {"secondary2DAxisClick", XRUsageKind::Flag},
    {"primary2DAxisTouch", XRUsageKind::Flag},
    {"secondary2DAxisTouch", XRUsageKind::Flag},
    {"indexTouch", XRUsageKind::Float},
    {"thumbTouch", XRUsageKind::Float},
    {"devicePosition", XRUsageKind::Vector3},
    {"deviceRotation", XRUsageKind::Rotation},
    {"deviceVelocity", XRUsageKind::Vector3},
    {"deviceAngularVelocity", XRUsageKind::Vector3},
    {"userPresence", XRUsageKind::Flag},
    {"pointerPosition", XRUsageKind::Vector3},
    {"pointerRotation", XRUsageKind::Rotation},
}};

}  // namespace

// Count is one past the last row, so at() throws std::out_of_range for it.
XRUsageKind KindOf(XRUsage usage) { return USAGES.at(static_cast<std::size_t>(usage)).kind; }

std::string_view UsageName(XRUsage usage) {
    if (usage == XRUsage::Count) return "";
    return USAGES.at(static_cast<std::size_t>(usage)).name;
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<XRUsage> UsageFromName(std::string_view name) {
    for (std::size_t i = 0; i < USAGES.size(); ++i) {
        if (USAGES[i].name == name) return static_cast<XRUsage>(i);
    }
    return std::nullopt;
}

}  // namespace ballpoint
