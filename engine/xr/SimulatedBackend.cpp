/*
 * Stands in for a headset with state set by code instead of hardware. Callers add devices, hands
 * and subsystems to _state, and Poll copies all of it into the frame. Traffic the other way, such
 * as haptics, vibrations and origin requests, is appended to lists that grow until ClearOutputs.
 */
#include "engine/xr/SimulatedBackend.h"

#include <algorithm>
#include <cassert>

#include "engine/xr/HandSkeletonPoser.h"

namespace ballpoint {

// Nothing advances with time: the values stay as they were set until something changes them.
void SimulatedBackend::Poll(XRFrameState& state, float) { state = _state; }

void SimulatedBackend::SendHapticImpulse(std::uint32_t deviceId, std::uint32_t channel, float amplitude,
                                         float duration) {
    _impulses.push_back({deviceId, channel, amplitude, duration});
}

void SimulatedBackend::SetControllerVibration(RuntimeController controller, float frequency, float amplitude) {
    _vibrations.push_back({controller, frequency, amplitude});
}

bool SimulatedBackend::SetTrackingOriginMode(const XRInputSubsystemState& subsystem, TrackingOriginMode mode) {
    // The request is recorded even when acceptOriginModes makes the answer a refusal.
    _originRequests.emplace_back(subsystem.name, mode);
    return acceptOriginModes;
}

void SimulatedBackend::SetTrackingSpaceType(TrackingSpaceType type) { _trackingSpace = type; }

std::uint32_t SimulatedBackend::AddDevice(std::string name, std::string manufacturer,
                                          XRDeviceCharacteristics characteristics, HapticCapabilities haptics) {
    XRDeviceState device;
    // Ids count upwards and are not reused, so a device added after a removal can't be mistaken
    // for the removed one.
    device.id = _nextId++;
    device.name = std::move(name);
    device.manufacturer = std::move(manufacturer);
    device.characteristics = characteristics;
    device.haptics = haptics;
    _state.devices.push_back(std::move(device));
    return _state.devices.back().id;
}

std::uint32_t SimulatedBackend::AddHeadset(std::string name, std::string manufacturer) {
    const std::uint32_t id = AddDevice(std::move(name), std::move(manufacturer),
                                       XRDeviceCharacteristics::HeadMounted | XRDeviceCharacteristics::TrackedDevice);
    XRDeviceState& headset = Device(id);
    // The headset starts at rest at the origin and worn; usages not set here are left unset.
    headset.Set(XRUsage::DevicePosition, Vector3::Zero());
    headset.Set(XRUsage::DeviceRotation, Quaternion::Identity());
    headset.Set(XRUsage::DeviceVelocity, Vector3::Zero());
    headset.Set(XRUsage::DeviceAngularVelocity, Vector3::Zero());
    headset.Set(XRUsage::UserPresence, true);
    return id;
}

std::uint32_t SimulatedBackend::AddController(Handedness hand, std::string name, std::string manufacturer) {
    // Any hand other than Left is treated as Right.
    const XRDeviceCharacteristics side =
        hand == Handedness::Left ? XRDeviceCharacteristics::Left : XRDeviceCharacteristics::Right;
    const std::uint32_t id = AddDevice(std::move(name), std::move(manufacturer),
                                       side | XRDeviceCharacteristics::Controller |
                                           XRDeviceCharacteristics::HeldInHand | XRDeviceCharacteristics::TrackedDevice,
                                       HapticCapabilities{1, true});
    XRDeviceState& controller = Device(id);
    // Every usage gets a neutral value of its own kind, so a new controller reports all controls,
    // released and at rest. The cast relies on usages being numbered from 0 up to XR_USAGE_COUNT
    // without gaps.
    for (int i = 0; i < XR_USAGE_COUNT; ++i) {
        const auto usage = static_cast<XRUsage>(i);
        // Presence is a headset matter; set here, it would make the controller report a user as
        // absent.
        if (usage == XRUsage::UserPresence) continue;
        switch (KindOf(usage)) {
            case XRUsageKind::Flag: controller.Set(usage, false); break;
            case XRUsageKind::Float: controller.Set(usage, 0.0f); break;
            case XRUsageKind::Axis2D: controller.Set(usage, Vector2::Zero()); break;
            case XRUsageKind::Vector3: controller.Set(usage, Vector3::Zero()); break;
            case XRUsageKind::Rotation: controller.Set(usage, Quaternion::Identity()); break;
        }
    }
    return id;
}

void SimulatedBackend::RemoveDevice(std::uint32_t id) {
    // An unknown id removes nothing.
    std::erase_if(_state.devices, [id](const XRDeviceState& device) { return device.id == id; });
}

// The id must belong to a device that is still present. The reference points into _state.devices,
// so look it up again after adding or removing devices instead of keeping it.
XRDeviceState& SimulatedBackend::Device(std::uint32_t id) {
    XRDeviceState* device = _state.FindDevice(id);
    assert(device && "no connected simulated device has that id");
    return *device;
}

void SimulatedBackend::AddInputSubsystem(std::string name, std::uint32_t supportedModes) {
    _state.inputSubsystems.push_back({std::move(name), supportedModes});
}

TrackedHandState& SimulatedBackend::Hand(Handedness hand) {
    return hand == Handedness::Left ? _state.runtime.leftHand : _state.runtime.rightHand;
}

void SimulatedBackend::SetHandTracked(Handedness hand, bool tracked) {
    TrackedHandState& state = Hand(hand);
    state.tracked = tracked;
    // Losing tracking leaves bones and finger confidence as they were.
    if (!tracked) return;
    // Runs on every call with tracked true, so lower confidences set earlier have to be set again
    // afterwards.
    state.fingerConfidence.fill(TrackingConfidence::High);
    // Only a hand without bones gets the default pose; one that already has bones keeps its pose
    // when tracking returns.
    if (state.bones.empty()) HandSkeletonPoser::Pose(state, hand, HandPose{});
}

void SimulatedBackend::PoseHand(Handedness hand, const HandPose& pose) { HandSkeletonPoser::Pose(Hand(hand), hand, pose); }

// Clears only what was recorded; devices, hands and the tracking space stay.
void SimulatedBackend::ClearOutputs() {
    _impulses.clear();
    _vibrations.clear();
    _originRequests.clear();
}

}  // namespace ballpoint
