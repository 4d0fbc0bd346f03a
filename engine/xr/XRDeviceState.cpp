/*
 * Keeps the typed usage values of a device in one table of four-float slots, with a bit mask
 * telling which slots are reported. The Set overloads pad their value to four floats and pass
 * through Store; the TryGet overloads go through Read, which yields null unless the usage is
 * reported with the requested kind.
 */
#include "engine/xr/XRDeviceState.h"

#include <cassert>

namespace ballpoint {

void XRDeviceState::Store(XRUsage usage, XRUsageKind kind, std::array<float, 4> value) {
    assert(KindOf(usage) == kind && "usage written with a value of another kind");
    // With asserts compiled out, a value of the wrong kind is dropped here, leaving both the slot
    // and its reported bit as they were.
    if (KindOf(usage) != kind) return;
    const auto index = static_cast<std::size_t>(usage);
    values[index] = value;
    reportedUsages |= 1u << index;
}

const std::array<float, 4>* XRDeviceState::Read(XRUsage usage, XRUsageKind kind) const {
    // Count is refused first, before Reports shifts by it and before it can serve as an index.
    if (usage == XRUsage::Count || !Reports(usage) || KindOf(usage) != kind) return nullptr;
    return &values[static_cast<std::size_t>(usage)];
}

void XRDeviceState::Set(XRUsage usage, bool value) { Store(usage, XRUsageKind::Flag, {value ? 1.0f : 0.0f, 0, 0, 0}); }
void XRDeviceState::Set(XRUsage usage, float value) { Store(usage, XRUsageKind::Float, {value, 0, 0, 0}); }
void XRDeviceState::Set(XRUsage usage, Vector2 value) { Store(usage, XRUsageKind::Axis2D, {value.x, value.y, 0, 0}); }
void XRDeviceState::Set(XRUsage usage, Vector3 value) {
    Store(usage, XRUsageKind::Vector3, {value.x, value.y, value.z, 0});
}
void XRDeviceState::Set(XRUsage usage, Quaternion value) {
    Store(usage, XRUsageKind::Rotation, {value.x, value.y, value.z, value.w});
}

void XRDeviceState::Unreport(XRUsage usage) {
    if (usage == XRUsage::Count) return;
    const auto index = static_cast<std::size_t>(usage);
    // Clearing the slot matters for the defaulted operator==, which compares unreported values
    // too: a leftover value would make two otherwise equal devices differ.
    values[index] = {};
    reportedUsages &= ~(1u << index);
}

bool XRDeviceState::TryGet(XRUsage usage, bool& value) const {
    const auto* stored = Read(usage, XRUsageKind::Flag);
    if (!stored) return false;
    // Any nonzero float reads as true, although Set stores exactly 1 or 0.
    value = (*stored)[0] != 0.0f;
    return true;
}

bool XRDeviceState::TryGet(XRUsage usage, float& value) const {
    const auto* stored = Read(usage, XRUsageKind::Float);
    if (!stored) return false;
    value = (*stored)[0];
    return true;
}

bool XRDeviceState::TryGet(XRUsage usage, Vector2& value) const {
    const auto* stored = Read(usage, XRUsageKind::Axis2D);
    if (!stored) return false;
    value = {(*stored)[0], (*stored)[1]};
    return true;
}

bool XRDeviceState::TryGet(XRUsage usage, Vector3& value) const {
    const auto* stored = Read(usage, XRUsageKind::Vector3);
    if (!stored) return false;
    value = {(*stored)[0], (*stored)[1], (*stored)[2]};
    return true;
}

bool XRDeviceState::TryGet(XRUsage usage, Quaternion& value) const {
    const auto* stored = Read(usage, XRUsageKind::Rotation);
    if (!stored) return false;
    value = {(*stored)[0], (*stored)[1], (*stored)[2], (*stored)[3]};
    return true;
}

}  // namespace ballpoint
