#pragma once

#include <array>
#include <string>
#include <vector>

#include <openxr/openxr.h>

#include "engine/xr/Handedness.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

struct XRDeviceState;
struct RuntimeControllerState;

// The controller actions of a headset session: one action per usage of the XR device layer for
// both hands, grip and aim poses, and a haptic output, with suggested bindings for the common
// interaction profiles (simple controller, touch-style, index-style, vive-style and the motion
// controller). Reads what the current profile of each hand binds into that hand's device state.
class OpenXRActions {
public:
    // Creates the action set and suggests every profile's bindings; false (logged) on failure.
    bool Create(XrInstance instance);
    bool Attach(XrSession session);
    void CreateSpaces(XrSession session);
    void Destroy();

    // After the runtime says the profiles changed: which profile each hand now has.
    void RefreshProfiles(XrInstance instance, XrSession session);
    // "/interaction_profiles/vendor/name" of that hand; empty with no controller there.
    const std::string& Profile(Handedness hand) const { return _profile[Index(hand)]; }

    void Sync(XrSession session);
    // Every usage the hand's profile binds, poses located in `base` at `time`.
    void Read(XrSession session, Handedness hand, XrSpace base, XrTime time, XRDeviceState& device) const;
    // The headset runtime's view of the same controller.
    static void ToRuntimeController(const XRDeviceState& device, RuntimeControllerState& controller);

    // duration in seconds; amplitude 0..1. Stop ends whatever vibration runs on that hand.
    void ApplyHaptic(XrSession session, Handedness hand, float amplitude, XrDuration duration, float frequency) const;
    void StopHaptic(XrSession session, Handedness hand) const;

private:
    static int Index(Handedness hand) { return hand == Handedness::Left ? 0 : 1; }
    struct UsageAction {
        XRUsage usage;
        XrActionType type;
        XrAction action = XR_NULL_HANDLE;
    };
    bool Bound(XRUsage usage, int hand) const;

    XrInstance _instance = XR_NULL_HANDLE;
    XrActionSet _set = XR_NULL_HANDLE;
    std::vector<UsageAction> _actions;
    XrAction _gripPose = XR_NULL_HANDLE;
    XrAction _aimPose = XR_NULL_HANDLE;
    XrAction _haptic = XR_NULL_HANDLE;
    XrPath _handPath[2] = {XR_NULL_PATH, XR_NULL_PATH};
    XrSpace _gripSpace[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    XrSpace _aimSpace[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    std::string _profile[2];
    // Usages each hand's current profile binds (one bit per usage).
    std::uint32_t _boundUsages[2] = {0, 0};
};

}  // namespace ballpoint
