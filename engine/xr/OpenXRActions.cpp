/*
 * Maps controller inputs to engine usages through one OpenXR action set that serves both hands.
 * The BINDINGS table drives it all: which actions Create makes, what it suggests for each profile,
 * and which usages RefreshProfiles marks as bound for a hand. Create has to come first, then
 * Attach and CreateSpaces on a session. Read reports only usages marked by RefreshProfiles, with
 * values from the latest Sync, and adds the grip and aim poses. Destroy releases the spaces and
 * the set.
 */
#include "engine/xr/OpenXRActions.h"

#include <cstring>

#include "engine/xr/OpenXRCall.h"
#include "engine/xr/OpenXRLocate.h"
#include "engine/xr/RuntimeControllerState.h"
#include "engine/xr/XRDeviceState.h"

namespace ballpoint {

namespace {

// Lies outside the hand indices 0 and 1, so it can never be mistaken for one hand.
constexpr int BOTH = 2;

// One row says that a physical input on a profile feeds a usage. The input is only the tail of a
// path: hand 0 with "/input/x/click" becomes "/user/hand/left/input/x/click".
struct Binding {
    const char* profile;
    XRUsage usage;
    int hand;  // 0 left, 1 right, BOTH
    const char* input;
};

// The pose and haptic bindings are the same on every profile and are added by the code below.
constexpr const char* SIMPLE = "/interaction_profiles/khr/simple_controller";
constexpr const char* TOUCH = "/interaction_profiles/oculus/touch_controller";
constexpr const char* INDEX = "/interaction_profiles/valve/index_controller";
constexpr const char* VIVE = "/interaction_profiles/htc/vive_controller";
constexpr const char* MOTION = "/interaction_profiles/microsoft/motion_controller";
// Create suggests bindings only for the profiles listed here, so a table row with any other
// profile would never reach the runtime. RefreshProfiles compares the same strings with the
// runtime's answer, so they must match it exactly.
constexpr const char* PROFILES[] = {SIMPLE, TOUCH, INDEX, VIVE, MOTION};

// Rows with the same usage share one action across profiles. A new row therefore changes the
// suggestions and the bound masks, and adds an action only if its usage is new. Where a click path
// feeds a float action, OpenXR delivers 0 or 1.
constexpr Binding BINDINGS[] = {
    {SIMPLE, XRUsage::Trigger, BOTH, "/input/select/click"},
    {SIMPLE, XRUsage::MenuButton, BOTH, "/input/menu/click"},

    {TOUCH, XRUsage::Trigger, BOTH, "/input/trigger/value"},
    {TOUCH, XRUsage::Grip, BOTH, "/input/squeeze/value"},
    {TOUCH, XRUsage::IndexTouch, BOTH, "/input/trigger/touch"},
    {TOUCH, XRUsage::ThumbTouch, BOTH, "/input/thumbrest/touch"},
    {TOUCH, XRUsage::Primary2DAxis, BOTH, "/input/thumbstick"},
    {TOUCH, XRUsage::Primary2DAxisClick, BOTH, "/input/thumbstick/click"},
    {TOUCH, XRUsage::Primary2DAxisTouch, BOTH, "/input/thumbstick/touch"},
    {TOUCH, XRUsage::PrimaryButton, 0, "/input/x/click"},
    {TOUCH, XRUsage::SecondaryButton, 0, "/input/y/click"},
    {TOUCH, XRUsage::PrimaryTouch, 0, "/input/x/touch"},
    {TOUCH, XRUsage::SecondaryTouch, 0, "/input/y/touch"},
    {TOUCH, XRUsage::MenuButton, 0, "/input/menu/click"},
    {TOUCH, XRUsage::PrimaryButton, 1, "/input/a/click"},
    {TOUCH, XRUsage::SecondaryButton, 1, "/input/b/click"},
    {TOUCH, XRUsage::PrimaryTouch, 1, "/input/a/touch"},
    {TOUCH, XRUsage::SecondaryTouch, 1, "/input/b/touch"},

    // The touch pad is the primary axis here and the stick the secondary one, as the input
    // bridge expects of these controllers.
    {INDEX, XRUsage::Trigger, BOTH, "/input/trigger/value"},
    {INDEX, XRUsage::Grip, BOTH, "/input/squeeze/value"},
    {INDEX, XRUsage::IndexTouch, BOTH, "/input/trigger/touch"},
    {INDEX, XRUsage::PrimaryButton, BOTH, "/input/a/click"},
    {INDEX, XRUsage::SecondaryButton, BOTH, "/input/b/click"},
    {INDEX, XRUsage::PrimaryTouch, BOTH, "/input/a/touch"},
    {INDEX, XRUsage::SecondaryTouch, BOTH, "/input/b/touch"},
    {INDEX, XRUsage::MenuButton, BOTH, "/input/system/click"},
    {INDEX, XRUsage::Primary2DAxis, BOTH, "/input/trackpad"},
    {INDEX, XRUsage::Primary2DAxisTouch, BOTH, "/input/trackpad/touch"},
    {INDEX, XRUsage::Secondary2DAxis, BOTH, "/input/thumbstick"},
    {INDEX, XRUsage::Secondary2DAxisClick, BOTH, "/input/thumbstick/click"},
    {INDEX, XRUsage::Secondary2DAxisTouch, BOTH, "/input/thumbstick/touch"},

    {VIVE, XRUsage::Trigger, BOTH, "/input/trigger/value"},
    {VIVE, XRUsage::Grip, BOTH, "/input/squeeze/click"},
    {VIVE, XRUsage::MenuButton, BOTH, "/input/menu/click"},
    {VIVE, XRUsage::Primary2DAxis, BOTH, "/input/trackpad"},
    {VIVE, XRUsage::Primary2DAxisClick, BOTH, "/input/trackpad/click"},
    {VIVE, XRUsage::Primary2DAxisTouch, BOTH, "/input/trackpad/touch"},

    {MOTION, XRUsage::Trigger, BOTH, "/input/trigger/value"},
    {MOTION, XRUsage::Grip, BOTH, "/input/squeeze/click"},
    {MOTION, XRUsage::MenuButton, BOTH, "/input/menu/click"},
    {MOTION, XRUsage::Primary2DAxis, BOTH, "/input/thumbstick"},
    {MOTION, XRUsage::Primary2DAxisClick, BOTH, "/input/thumbstick/click"},
    {MOTION, XRUsage::Secondary2DAxis, BOTH, "/input/trackpad"},
    {MOTION, XRUsage::Secondary2DAxisClick, BOTH, "/input/trackpad/click"},
    {MOTION, XRUsage::Secondary2DAxisTouch, BOTH, "/input/trackpad/touch"},
};

// Indexed like Binding::hand, _handPath and the other per-hand arrays: 0 left, 1 right.
constexpr const char* HAND_PATHS[2] = {"/user/hand/left", "/user/hand/right"};

// The action type has to agree with the state call in Read, which switches on it. Vector3 and
// Rotation share the pose type, since OpenXR delivers position and orientation together.
XrActionType TypeOf(XRUsage usage) {
    switch (KindOf(usage)) {
        case XRUsageKind::Flag: return XR_ACTION_TYPE_BOOLEAN_INPUT;
        case XRUsageKind::Float: return XR_ACTION_TYPE_FLOAT_INPUT;
        case XRUsageKind::Axis2D: return XR_ACTION_TYPE_VECTOR2F_INPUT;
        case XRUsageKind::Vector3:
        case XRUsageKind::Rotation: break;
    }
    return XR_ACTION_TYPE_POSE_INPUT;
}

// A failure does not stop the caller: path starts as XR_NULL_PATH, and that is what a refused text
// is meant to yield.
XrPath ToPath(XrInstance instance, const std::string& text) {
    XrPath path = XR_NULL_PATH;
    OpenXRSucceeded(xrStringToPath(instance, text.c_str(), &path), "making the path " + text);
    return path;
}

// Declares both hands as subaction paths, so a single action can be read or vibrated for each hand
// separately. hands must point to two paths. Returns XR_NULL_HANDLE on failure.
XrAction MakeAction(XrActionSet set, const std::string& name, XrActionType type, const XrPath* hands) {
    auto info = OpenXRStruct<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
    // snprintf cuts a long name to the fixed field and still terminates it.
    std::snprintf(info.actionName, sizeof info.actionName, "%s", name.c_str());
    std::snprintf(info.localizedActionName, sizeof info.localizedActionName, "%s", name.c_str());
    info.actionType = type;
    info.countSubactionPaths = 2;
    info.subactionPaths = hands;
    XrAction action = XR_NULL_HANDLE;
    if (!OpenXRSucceeded(xrCreateAction(set, &info, &action), "creating the action " + name)) return XR_NULL_HANDLE;
    return action;
}

// Action names allow only lower case: "primary2DAxisClick" becomes "primary2daxisclick".
std::string ActionName(std::string_view usage) {
    std::string out(usage);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// Only a failure to create the action set returns false. Actions, paths and suggestions that fail
// are passed over, so a runtime that lacks some of them still gets the rest.
bool OpenXRActions::Create(XrInstance instance) {
    _instance = instance;
    // Must precede every MakeAction call, which hands these paths to the runtime.
    for (int h = 0; h < 2; ++h) _handPath[h] = ToPath(instance, HAND_PATHS[h]);
    auto setInfo = OpenXRStruct<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
    // The first name is an identifier, which OpenXR wants in lower case; the second is for
    // display.
    std::strcpy(setInfo.actionSetName, "gameplay");
    std::strcpy(setInfo.localizedActionSetName, "Gameplay");
    if (!OpenXRSucceeded(xrCreateActionSet(instance, &setInfo, &_set), "creating the action set")) return false;

    // Makes one action for each distinct usage, at its first row. Trigger has a row in all five
    // profiles but gets a single action.
    for (const Binding& binding : BINDINGS) {
        bool known = false;
        for (const UsageAction& action : _actions) known = known || action.usage == binding.usage;
        if (known) continue;
        const XrActionType type = TypeOf(binding.usage);
        _actions.push_back({binding.usage, type, MakeAction(_set, ActionName(UsageName(binding.usage)), type, _handPath)});
    }
    // Kept out of _actions, so the value loop in Read does not meet them; poses are read through
    // spaces, and the haptic action is an output.
    _gripPose = MakeAction(_set, "grip_pose", XR_ACTION_TYPE_POSE_INPUT, _handPath);
    _aimPose = MakeAction(_set, "aim_pose", XR_ACTION_TYPE_POSE_INPUT, _handPath);
    _haptic = MakeAction(_set, "haptic", XR_ACTION_TYPE_VIBRATION_OUTPUT, _handPath);

    // A later suggestion for the same profile replaces the earlier one, so all of a profile's
    // bindings are gathered and sent in one call.
    for (const char* profile : PROFILES) {
        std::vector<XrActionSuggestedBinding> suggested;
        for (const Binding& binding : BINDINGS) {
            if (std::strcmp(binding.profile, profile) != 0) continue;
            XrAction action = XR_NULL_HANDLE;
            // Finds an entry for every row, because the loop above made one for each usage in the
            // table. Its handle is null if creating the action failed.
            for (const UsageAction& a : _actions) {
                if (a.usage == binding.usage) action = a.action;
            }
            // A BOTH row yields two suggestions, one for each hand; a row for hand 0 or 1 yields
            // one.
            for (int h = 0; h < 2; ++h) {
                if (binding.hand != BOTH && binding.hand != h) continue;
                suggested.push_back({action, ToPath(instance, std::string(HAND_PATHS[h]) + binding.input)});
            }
        }
        // Adds six more suggestions to each profile: grip, aim and haptic for either hand.
        for (int h = 0; h < 2; ++h) {
            suggested.push_back({_gripPose, ToPath(instance, std::string(HAND_PATHS[h]) + "/input/grip/pose")});
            suggested.push_back({_aimPose, ToPath(instance, std::string(HAND_PATHS[h]) + "/input/aim/pose")});
            suggested.push_back({_haptic, ToPath(instance, std::string(HAND_PATHS[h]) + "/output/haptic")});
        }
        auto info = OpenXRStruct<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
        info.interactionProfile = ToPath(instance, profile);
        info.countSuggestedBindings = static_cast<std::uint32_t>(suggested.size());
        info.suggestedBindings = suggested.data();
        // A runtime may not know every profile; the others still work.
        OpenXRSucceeded(xrSuggestInteractionProfileBindings(instance, &info), std::string("suggesting bindings for ") + profile);
    }
    return true;
}

// OpenXR accepts this once per session and freezes the set's actions and suggested bindings from
// then on, so Create must be finished before.
bool OpenXRActions::Attach(XrSession session) {
    auto info = OpenXRStruct<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
    info.countActionSets = 1;
    info.actionSets = &_set;
    return OpenXRSucceeded(xrAttachSessionActionSets(session, &info), "attaching the actions");
}

// A pose action has no value to read directly; it is located through a space. Each hand gets one
// for the grip and one for the aim, which Read locates later.
void OpenXRActions::CreateSpaces(XrSession session) {
    for (int h = 0; h < 2; ++h) {
        auto info = OpenXRStruct<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
        info.subactionPath = _handPath[h];
        // The identity rotation (x, y, z, w = 0, 0, 0, 1) and no offset, so the space sits exactly
        // on the pose. Both spaces of a hand use it; only the action changes between the two
        // calls.
        info.poseInActionSpace = {{0, 0, 0, 1}, {0, 0, 0}};
        info.action = _gripPose;
        OpenXRSucceeded(xrCreateActionSpace(session, &info, &_gripSpace[h]), "creating a grip space");
        info.action = _aimPose;
        OpenXRSucceeded(xrCreateActionSpace(session, &info, &_aimSpace[h]), "creating an aim space");
    }
}

// Handles are set to null once destroyed, so a second call finds nothing to release.
void OpenXRActions::Destroy() {
    for (int h = 0; h < 2; ++h) {
        if (_gripSpace[h] != XR_NULL_HANDLE) xrDestroySpace(_gripSpace[h]);
        if (_aimSpace[h] != XR_NULL_HANDLE) xrDestroySpace(_aimSpace[h]);
        _gripSpace[h] = _aimSpace[h] = XR_NULL_HANDLE;
    }
    // Destroying the set also destroys the actions made in it, so they need no calls of their own.
    if (_set != XR_NULL_HANDLE) xrDestroyActionSet(_set);
    _set = XR_NULL_HANDLE;
    _actions.clear();
}

// Rebuilds each hand's profile name and bound mask from what the runtime reports now. It has to
// run again whenever the active profile changes, or Read would go on using the old mask.
void OpenXRActions::RefreshProfiles(XrInstance instance, XrSession session) {
    for (int h = 0; h < 2; ++h) {
        auto state = OpenXRStruct<XrInteractionProfileState>(XR_TYPE_INTERACTION_PROFILE_STATE);
        // Cleared before anything is asked, so a hand with no profile, or one whose query fails,
        // ends up with no name and no bound usages.
        _profile[h].clear();
        _boundUsages[h] = 0;
        if (!OpenXRSucceeded(xrGetCurrentInteractionProfile(session, _handPath[h], &state), "reading a hand's profile") ||
            state.interactionProfile == XR_NULL_PATH) {
            continue;
        }
        char text[XR_MAX_PATH_LENGTH];
        std::uint32_t length = 0;
        if (!OpenXRSucceeded(xrPathToString(instance, state.interactionProfile, sizeof text, &length, text),
                             "reading a profile's name")) {
            continue;
        }
        // A profile missing from the table keeps its name here, but its mask stays 0.
        _profile[h] = text;
        for (const Binding& binding : BINDINGS) {
            // Sets one bit for each usage. With the touch controller, MenuButton has a row for
            // hand 0 only, so the left mask gets that bit and the right one does not. The shift
            // works for usage values below 32.
            if (_profile[h] == binding.profile && (binding.hand == BOTH || binding.hand == h))
                _boundUsages[h] |= 1u << static_cast<int>(binding.usage);
        }
    }
}

// Shifts the usage's bit down to the lowest place: for a mask of binary 1010, usage value 3 gives
// true and value 2 gives false. hand must be 0 or 1, as it is not checked.
bool OpenXRActions::Bound(XRUsage usage, int hand) const { return (_boundUsages[hand] >> static_cast<int>(usage)) & 1u; }

// Action states are a snapshot taken by this call. Without a new one, Read would keep getting the
// same button and axis values.
void OpenXRActions::Sync(XrSession session) {
    // The null path asks for both hands at once instead of a single subaction path.
    XrActiveActionSet active{_set, XR_NULL_PATH};
    auto info = OpenXRStruct<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
    info.countActiveActionSets = 1;
    info.activeActionSets = &active;
    OpenXRSucceeded(xrSyncActions(session, &info), "syncing the actions");
}

// Fills device for one hand. A usage the current profile lacks is not set at all, while one that
// is bound but inactive is set to its neutral value: false, 0 or a zero vector. The poses are
// located at the given time relative to base, whatever the mask holds.
void OpenXRActions::Read(XrSession session, Handedness hand, XrSpace base, XrTime time, XRDeviceState& device) const {
    const int h = Index(hand);
    for (const UsageAction& action : _actions) {
        if (!Bound(action.usage, h)) continue;
        auto info = OpenXRStruct<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
        info.action = action.action;
        info.subactionPath = _handPath[h];
        switch (action.type) {
            case XR_ACTION_TYPE_BOOLEAN_INPUT: {
                auto state = OpenXRStruct<XrActionStateBoolean>(XR_TYPE_ACTION_STATE_BOOLEAN);
                xrGetActionStateBoolean(session, &info, &state);
                // currentState means something only while the action is active, so both are needed
                // for a press.
                device.Set(action.usage, state.isActive && state.currentState);
                break;
            }
            case XR_ACTION_TYPE_FLOAT_INPUT: {
                auto state = OpenXRStruct<XrActionStateFloat>(XR_TYPE_ACTION_STATE_FLOAT);
                xrGetActionStateFloat(session, &info, &state);
                device.Set(action.usage, state.isActive ? state.currentState : 0.0f);
                break;
            }
            case XR_ACTION_TYPE_VECTOR2F_INPUT: {
                auto state = OpenXRStruct<XrActionStateVector2f>(XR_TYPE_ACTION_STATE_VECTOR2F);
                xrGetActionStateVector2f(session, &info, &state);
                device.Set(action.usage, state.isActive ? Vector2{state.currentState.x, state.currentState.y} : Vector2{});
                break;
            }
            // A pose action has no state to copy here; the spaces below supply the poses.
            default: break;
        }
    }

    // The grip pose becomes the device pose and the aim pose the pointer pose, so holding an
    // object and pointing use different origins.
    LocateOnDevice(_gripSpace[h], base, time, device, XRUsage::DevicePosition, XRUsage::DeviceRotation, true);
    LocateOnDevice(_aimSpace[h], base, time, device, XRUsage::PointerPosition, XRUsage::PointerRotation, false);
}

// Carries usages over to the fields of a runtime controller: the primary and secondary buttons
// become buttons one and two, and the primary axis becomes the thumbstick, even on profiles where
// the table binds that axis to a trackpad.
void OpenXRActions::ToRuntimeController(const XRDeviceState& device, RuntimeControllerState& controller) {
    controller.connected = true;
    device.TryGet(XRUsage::PrimaryButton, controller.buttonOne);
    device.TryGet(XRUsage::SecondaryButton, controller.buttonTwo);
    device.TryGet(XRUsage::Primary2DAxisClick, controller.thumbstickClick);
    device.TryGet(XRUsage::Trigger, controller.indexTrigger);
    device.TryGet(XRUsage::Grip, controller.handTrigger);
    device.TryGet(XRUsage::Primary2DAxis, controller.thumbstick);
    device.TryGet(XRUsage::PrimaryTouch, controller.touchOne);
    device.TryGet(XRUsage::SecondaryTouch, controller.touchTwo);
    device.TryGet(XRUsage::Primary2DAxisTouch, controller.touchThumbstick);
    // Both start at 0, which stands for no touch.
    float indexTouch = 0, thumbTouch = 0;
    device.TryGet(XRUsage::IndexTouch, indexTouch);
    device.TryGet(XRUsage::ThumbTouch, thumbTouch);
    // One reading drives both flags, so near and touching always agree here: an IndexTouch of 1
    // sets both, and 0 clears both.
    controller.touchIndexTrigger = controller.nearIndexTrigger = indexTouch > 0;
    controller.touchThumbRest = thumbTouch > 0;
    // Derived from the touch fields, so it must come after them. A finger on the secondary button
    // alone sets touchTwo, and that is enough to make this true.
    controller.nearThumbButtons =
        controller.touchThumbRest || controller.touchOne || controller.touchTwo || controller.touchThumbstick;
}

// Values are passed on unchanged, so they must already be in OpenXR's terms: amplitude from 0 to
// 1, duration in nanoseconds, and a frequency in hertz, where 0 leaves the choice to the runtime.
void OpenXRActions::ApplyHaptic(XrSession session, Handedness hand, float amplitude, XrDuration duration,
                                float frequency) const {
    auto info = OpenXRStruct<XrHapticActionInfo>(XR_TYPE_HAPTIC_ACTION_INFO);
    info.action = _haptic;
    // Limits the vibration to one hand, since the haptic action covers both.
    info.subactionPath = _handPath[Index(hand)];
    auto vibration = OpenXRStruct<XrHapticVibration>(XR_TYPE_HAPTIC_VIBRATION);
    vibration.amplitude = amplitude;
    vibration.duration = duration;
    vibration.frequency = frequency;
    // The call takes a pointer to the common header; the structure's type field tells the runtime
    // that this is an XrHapticVibration.
    OpenXRSucceeded(xrApplyHapticFeedback(session, &info, reinterpret_cast<const XrHapticBaseHeader*>(&vibration)),
                    "starting a vibration");
}

// Names the same action and hand path as ApplyHaptic, so it ends that hand's vibration and leaves
// the other hand's running.
void OpenXRActions::StopHaptic(XrSession session, Handedness hand) const {
    auto info = OpenXRStruct<XrHapticActionInfo>(XR_TYPE_HAPTIC_ACTION_INFO);
    info.action = _haptic;
    info.subactionPath = _handPath[Index(hand)];
    OpenXRSucceeded(xrStopHapticFeedback(session, &info), "stopping a vibration");
}

}  // namespace ballpoint
