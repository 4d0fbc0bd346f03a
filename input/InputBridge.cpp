/*
 * Gathers controller and headset input into one set of fields that is refreshed every frame.
 * InputSource picks the reader: device features, the headset runtime or input actions, each
 * writing the same fields, and OnInputsUpdated is raised once they are written. The binding and
 * axis queries only look at those fields, so they answer for the last update. Device detection
 * runs at creation and again on device changes, and its results steer which stick axis is read. A
 * duplicate bridge does none of this, and poses and velocities are read from the device on demand.
 */
#include "input/InputBridge.h"

#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/math/Mathf.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/InputBinding.h"
#include "engine/xr/XRDevices.h"
#include "engine/xr/XRInputSubsystem.h"
#include "input/InputRules.h"

namespace ballpoint {

namespace {

const EnumRegistration<XRInputSource> SOURCE_NAMES("XRInputSource", {{"XRInput", XRInputSource::XRInput},
                                                                     {"RuntimeInput", XRInputSource::RuntimeInput},
                                                                     {"SteamVR", XRInputSource::SteamVR},
                                                                     {"Pico", XRInputSource::Pico},
                                                                     {"ActionInput", XRInputSource::ActionInput}});
const EnumRegistration<TrackingOriginMode> ORIGIN_NAMES("TrackingOriginMode",
                                                        {{"Unknown", TrackingOriginMode::Unknown},
                                                         {"Device", TrackingOriginMode::Device},
                                                         {"Floor", TrackingOriginMode::Floor},
                                                         {"Unbounded", TrackingOriginMode::Unbounded}});
const EnumRegistration<ControllerBinding> BINDING_NAMES(
    "ControllerBinding",
    {{"None", ControllerBinding::None},
     {"AButton", ControllerBinding::AButton},
     {"AButtonDown", ControllerBinding::AButtonDown},
     {"BButton", ControllerBinding::BButton},
     {"BButtonDown", ControllerBinding::BButtonDown},
     {"XButton", ControllerBinding::XButton},
     {"XButtonDown", ControllerBinding::XButtonDown},
     {"YButton", ControllerBinding::YButton},
     {"YButtonDown", ControllerBinding::YButtonDown},
     {"LeftTrigger", ControllerBinding::LeftTrigger},
     {"LeftTriggerDown", ControllerBinding::LeftTriggerDown},
     {"LeftGrip", ControllerBinding::LeftGrip},
     {"LeftGripDown", ControllerBinding::LeftGripDown},
     {"LeftThumbstick", ControllerBinding::LeftThumbstick},
     {"LeftThumbstickDown", ControllerBinding::LeftThumbstickDown},
     {"RightTrigger", ControllerBinding::RightTrigger},
     {"RightTriggerDown", ControllerBinding::RightTriggerDown},
     {"RightGrip", ControllerBinding::RightGrip},
     {"RightGripDown", ControllerBinding::RightGripDown},
     {"RightThumbstick", ControllerBinding::RightThumbstick},
     {"RightThumbstickDown", ControllerBinding::RightThumbstickDown},
     {"StartButton", ControllerBinding::StartButton},
     {"StartButtonDown", ControllerBinding::StartButtonDown},
     {"BackButton", ControllerBinding::BackButton},
     {"BackButtonDown", ControllerBinding::BackButtonDown}});
const ComponentRegistration<InputBridge> REGISTRATION("InputBridge");

}  // namespace

void InputBridge::Describe(Describer<InputBridge>& describer) {
    describer.Field("InputSource", &InputBridge::InputSource)
        .Field("TrackingOrigin", &InputBridge::TrackingOrigin)
        .Field("ThumbstickDeadzoneX", &InputBridge::ThumbstickDeadzoneX)
        .Field("ThumbstickDeadzoneY", &InputBridge::ThumbstickDeadzoneY)
        .Field("_downThreshold", &InputBridge::_downThreshold)
        .Field("SteamVRSupport", &InputBridge::SteamVRSupport);
}

namespace {

using Characteristics = XRDeviceCharacteristics;

// A failed read counts as not pressed, so a controller that goes away while a button is held gives
// a release on the next update and does not leave the button stuck.
bool ReadFlag(InputDevice device, XRUsage usage) {
    bool value = false;
    return device.TryGetFeatureValue(usage, value) && value;
}

// The result of the call decides, not the variable: a failed read gives 0 whatever it left in
// value. The axis and vector readers below follow the same rule.
float ReadFloat(InputDevice device, XRUsage usage) {
    float value = 0;
    return device.TryGetFeatureValue(usage, value) ? value : 0.0f;
}

Vector2 ReadAxis(InputDevice device, XRUsage usage) {
    Vector2 value;
    return device.TryGetFeatureValue(usage, value) ? value : Vector2::Zero();
}

Vector3 ReadVector(InputDevice device, XRUsage usage) {
    Vector3 value;
    return device.TryGetFeatureValue(usage, value) ? value : Vector3::Zero();
}

// The fallback is the identity, since a quaternion of four zeros is no rotation and would spoil
// whatever it is multiplied with.
Quaternion ReadRotation(InputDevice device, XRUsage usage) {
    Quaternion value;
    return device.TryGetFeatureValue(usage, value) ? value : Quaternion::Identity();
}

// An action that has not been created reads as 0, so the action reader needs no null checks of its
// own.
float ActionFloat(const std::unique_ptr<InputAction>& action) { return action ? action->ReadFloat() : 0.0f; }

Vector2 ActionVector(const std::unique_ptr<InputAction>& action) {
    return action ? action->ReadVector2() : Vector2::Zero();
}

// Held and edges of a button under rule 5.
void Button(bool now, bool& held, bool& down, bool* up) {
    // held is a reference to the field that is overwritten next, so last frame's value has to be
    // copied first; without the copy no edge would be found. This also means Button may run only
    // once per field and frame: a second call would compare the new value with itself.
    const bool before = held;
    held = now;
    down = InputRules::ButtonDown(before, now);
    if (up) *up = InputRules::ButtonUp(before, now);
}

}  // namespace

// Lifecycle

void InputBridge::OnCreated() {
    // The claim comes first because its answer decides whether this bridge does anything. The
    // other lifecycle methods test _duplicate, so a second bridge neither subscribes, creates
    // actions nor touches the tracking origin.
    _duplicate = SingleInstance<InputBridge>::ClaimAtCreation(*this, RULE);
    if (_duplicate) return;
    setDeviceProperties();
}

void InputBridge::OnFirstActive() {
    if (_duplicate) return;
    SetTrackingOriginMode(TrackingOrigin);
}

void InputBridge::OnEnabled() {
    if (_duplicate) return;
    // One handler serves connection, disconnection and configuration changes: whatever happened,
    // all device properties are worked out afresh instead of being adjusted for the one device.
    auto handler = [this](InputDevice device) { onDeviceChanged(device); };
    _deviceConnected = XRDevices::deviceConnected.Subscribe(handler);
    _deviceDisconnected = XRDevices::deviceDisconnected.Subscribe(handler);
    _deviceConfigChanged = XRDevices::deviceConfigChanged.Subscribe(handler);
    // Runs on each enabling and replaces the actions of the time before, so a pointer to an old
    // action must not be kept across a disable and enable.
    CreateInputActions();
    EnableActions();
}

void InputBridge::OnDisabled() {
    _deviceConnected.Reset();
    _deviceDisconnected.Reset();
    _deviceConfigChanged.Reset();
    if (!_duplicate) DisableActions();
}

void InputBridge::OnEveryFrame() {
    if (_duplicate) return;
    // Goes before the inputs so that subscribers of OnInputsUpdated find HMDActive already set for
    // this frame.
    UpdateDeviceActive();
    UpdateInputs();
}

// Shared rules

float InputBridge::correctValue(float value) const { return InputRules::CorrectValue(value); }

Vector2 InputBridge::ApplyDeadZones(Vector2 axis) const {
    return InputRules::ApplyDeadZones(axis, ThumbstickDeadzoneX, ThumbstickDeadzoneY);
}

// Queries

bool InputBridge::GetControllerBindingValue(ControllerBinding binding) const {
    // Triggers and grips are stored as amounts, so held is worked out here by comparing with the
    // threshold; a value exactly on it is not held. Buttons and all the Down answers were settled
    // by the last update and are returned as stored, so asking twice in a frame gives the same
    // answer.
    const float threshold = DownThreshold();
    switch (binding) {
        case ControllerBinding::None: return false;
        case ControllerBinding::AButton: return AButton;
        case ControllerBinding::AButtonDown: return AButtonDown;
        case ControllerBinding::BButton: return BButton;
        case ControllerBinding::BButtonDown: return BButtonDown;
        case ControllerBinding::XButton: return XButton;
        case ControllerBinding::XButtonDown: return XButtonDown;
        case ControllerBinding::YButton: return YButton;
        case ControllerBinding::YButtonDown: return YButtonDown;
        case ControllerBinding::LeftTrigger: return LeftTrigger > threshold;
        case ControllerBinding::LeftTriggerDown: return LeftTriggerDown;
        case ControllerBinding::LeftGrip: return LeftGrip > threshold;
        case ControllerBinding::LeftGripDown: return LeftGripDown;
        case ControllerBinding::LeftThumbstick: return LeftThumbstick;
        case ControllerBinding::LeftThumbstickDown: return LeftThumbstickDown;
        case ControllerBinding::RightTrigger: return RightTrigger > threshold;
        case ControllerBinding::RightTriggerDown: return RightTriggerDown;
        case ControllerBinding::RightGrip: return RightGrip > threshold;
        case ControllerBinding::RightGripDown: return RightGripDown;
        case ControllerBinding::RightThumbstick: return RightThumbstick;
        case ControllerBinding::RightThumbstickDown: return RightThumbstickDown;
        case ControllerBinding::StartButton: return StartButton;
        case ControllerBinding::StartButtonDown: return StartButtonDown;
        case ControllerBinding::BackButton: return BackButton;
        case ControllerBinding::BackButtonDown: return BackButtonDown;
    }
    // Reached only by a number outside the enumeration, for instance from a cast. The switch has
    // no default, which lets a compiler warn when a new binding is added without a case.
    return false;
}

bool InputBridge::GetGrabbedControllerBinding(GrabbedControllerBinding binding, ControllerHand hand) const {
    // Has to come before the choice of side, which treats whatever is not Left as the right hand.
    // The left controller answers Button1 and Button2 with X and Y, the right one with A and B.
    if (hand == ControllerHand::None) return false;
    const bool left = hand == ControllerHand::Left;
    const float threshold = DownThreshold();
    switch (binding) {
        case GrabbedControllerBinding::None: return false;
        case GrabbedControllerBinding::Button1: return left ? XButton : AButton;
        case GrabbedControllerBinding::Button1Down: return left ? XButtonDown : AButtonDown;
        case GrabbedControllerBinding::Button2: return left ? YButton : BButton;
        case GrabbedControllerBinding::Button2Down: return left ? YButtonDown : BButtonDown;
        case GrabbedControllerBinding::Trigger: return (left ? LeftTrigger : RightTrigger) > threshold;
        case GrabbedControllerBinding::TriggerDown: return left ? LeftTriggerDown : RightTriggerDown;
        case GrabbedControllerBinding::Grip: return (left ? LeftGrip : RightGrip) > threshold;
        case GrabbedControllerBinding::GripDown: return left ? LeftGripDown : RightGripDown;
    }
    return false;
}

Vector2 InputBridge::GetInputAxisValue(InputAxis axis) const {
    switch (axis) {
        // The stick and touchpad values come back as the active reader stored them. Dead zones are
        // already applied for device input, while action input is stored raw, so a caller that
        // needs a dead zone with actions has to apply one.
        case InputAxis::None: return Vector2::Zero();
        case InputAxis::LeftThumbStickAxis: return LeftThumbstickAxis;
        case InputAxis::LeftTouchPadAxis: return LeftTouchPadAxis;
        case InputAxis::RightThumbStickAxis: return RightThumbstickAxis;
        case InputAxis::RightTouchPadAxis: return RightTouchPadAxis;
    }
    return Vector2::Zero();
}

// The per-frame update

void InputBridge::UpdateInputs() {
    // Only one reader runs per frame. A reader works out edges from the fields as they stand, so
    // after a change of InputSource the first frame compares against values that the former source
    // left.
    switch (InputSource) {
        case XRInputSource::XRInput: UpdateXRInput(); break;
        case XRInputSource::RuntimeInput: UpdateRuntimeInput(); break;
        case XRInputSource::ActionInput: UpdateActionInput(); break;
        case XRInputSource::Pico: UpdatePicoInput(); break;
        case XRInputSource::SteamVR:
            if (SteamVRSupport) UpdateSteamInput();
            break;
    }
    // Raised whichever case ran, also when the source has no reader or SteamVRSupport is off and
    // the fields still hold older values.
    OnInputsUpdated.Raise();
}

// Neither source has a reader here: the state keeps its previous values.
void InputBridge::UpdateSteamInput() {}
void InputBridge::UpdatePicoInput() {}

void InputBridge::UpdateXRInput() {
    // The controllers are looked up anew every frame, so a controller that was switched off and on
    // is found again without waiting for a device event. With none connected the lookup gives an
    // empty device and the helpers fall back to their neutral values.
    primaryLeftController = GetLeftController();
    primaryRightController = GetRightController();
    const InputDevice left = primaryLeftController;
    const InputDevice right = primaryRightController;

    // A controller with both a touchpad and a stick reports the stick as its secondary axis, so
    // the two are swapped for it. The click usage has to move with the stick, or pressing the
    // touchpad would count as a thumbstick click.
    if (SupportsBothTouchPadAndJoystick) {
        thumbstickAxis = XRUsage::Secondary2DAxis;
        thumbstickAxisSecondary = XRUsage::Primary2DAxis;
        thumbstickAxisClick = XRUsage::Secondary2DAxisClick;
    } else {
        thumbstickAxis = XRUsage::Primary2DAxis;
        thumbstickAxisSecondary = XRUsage::Secondary2DAxis;
        thumbstickAxisClick = XRUsage::Primary2DAxisClick;
    }

    Button(ReadFlag(left, thumbstickAxisClick), LeftThumbstick, LeftThumbstickDown, &LeftThumbstickUp);
    Button(ReadFlag(right, thumbstickAxisClick), RightThumbstick, RightThumbstickDown, &RightThumbstickUp);

    LeftTouchPadAxis = ApplyDeadZones(ReadAxis(left, thumbstickAxisSecondary));
    LeftThumbstickAxis = ApplyDeadZones(ReadAxis(left, thumbstickAxis));
    RightTouchPadAxis = ApplyDeadZones(ReadAxis(right, thumbstickAxisSecondary));
    RightThumbstickAxis = ApplyDeadZones(ReadAxis(right, thumbstickAxis));

    const float threshold = DownThreshold();
    // Last frame's amounts are kept before the fields are overwritten, because the Down and Up
    // flags below compare both. Moving these two lines after the reads would make before and now
    // equal, and no press or release would be seen.
    const float leftGripBefore = LeftGrip, rightGripBefore = RightGrip;
    const float leftTriggerBefore = LeftTrigger, rightTriggerBefore = RightTrigger;
    // Clamped before it is corrected, so correctValue gets only amounts from 0 to 1 whatever the
    // device reports.
    LeftGrip = correctValue(Mathf::Clamp01(ReadFloat(left, XRUsage::Grip)));
    RightGrip = correctValue(Mathf::Clamp01(ReadFloat(right, XRUsage::Grip)));
    LeftTrigger = correctValue(Mathf::Clamp01(ReadFloat(left, XRUsage::Trigger)));
    RightTrigger = correctValue(Mathf::Clamp01(ReadFloat(right, XRUsage::Trigger)));
    // Edges are taken on the corrected amounts and with the same threshold that
    // GetControllerBindingValue uses for held, which keeps the two kinds of answer in step.
    LeftGripDown = InputRules::AnalogDown(leftGripBefore, LeftGrip, threshold);
    RightGripDown = InputRules::AnalogDown(rightGripBefore, RightGrip, threshold);
    LeftTriggerDown = InputRules::AnalogDown(leftTriggerBefore, LeftTrigger, threshold);
    RightTriggerDown = InputRules::AnalogDown(rightTriggerBefore, RightTrigger, threshold);
    LeftTriggerUp = InputRules::TriggerUp(leftTriggerBefore, LeftTrigger, threshold);
    RightTriggerUp = InputRules::TriggerUp(rightTriggerBefore, RightTrigger, threshold);

    LeftTriggerNear = Mathf::Clamp01(ReadFloat(left, XRUsage::IndexTouch)) > 0;
    // When the device feature gives no touch, the input action for the same control is asked as a
    // second source. It exists only after CreateInputActions has run, hence the null test.
    if (!LeftTriggerNear && leftTriggerNear) LeftTriggerNear = correctValue(leftTriggerNear->ReadFloat()) > 0;
    RightTriggerNear = Mathf::Clamp01(ReadFloat(right, XRUsage::IndexTouch)) > 0;
    if (!RightTriggerNear && rightTriggerNear) RightTriggerNear = correctValue(rightTriggerNear->ReadFloat()) > 0;

    auto thumbNear = [](InputDevice device) {
        // Any one sign of the thumb is enough: the analog thumb touch, a touch on either face
        // button or a touch on the primary axis. The flags are read only if the tests before them
        // failed.
        return Mathf::Clamp01(ReadFloat(device, XRUsage::ThumbTouch)) > 0 || ReadFlag(device, XRUsage::PrimaryTouch) ||
               ReadFlag(device, XRUsage::SecondaryTouch) || ReadFlag(device, XRUsage::Primary2DAxisTouch);
    };
    LeftThumbNear = thumbNear(left);
    RightThumbNear = thumbNear(right);

    // Primary and secondary are the same usages on both controllers; the side makes them A and B
    // on the right, X and Y on the left.
    Button(ReadFlag(right, XRUsage::PrimaryButton), AButton, AButtonDown, &AButtonUp);
    Button(ReadFlag(right, XRUsage::SecondaryButton), BButton, BButtonDown, &BButtonUp);
    Button(ReadFlag(left, XRUsage::PrimaryButton), XButton, XButtonDown, &XButtonUp);
    Button(ReadFlag(left, XRUsage::SecondaryButton), YButton, YButtonDown, &YButtonUp);
    // The menu button of the right controller is Start and that of the left is Back. Neither keeps
    // an Up flag, so null is passed and Button skips that edge.
    Button(ReadFlag(right, XRUsage::MenuButton), StartButton, StartButtonDown, nullptr);
    Button(ReadFlag(left, XRUsage::MenuButton), BackButton, BackButtonDown, nullptr);
}

void InputBridge::UpdateActionInput() {
    const float threshold = DownThreshold();
    // As with device input, the old amounts must be copied before the new ones are stored, since
    // the edge rules need both.
    const float leftGripBefore = LeftGrip, rightGripBefore = RightGrip;
    const float leftTriggerBefore = LeftTrigger, rightTriggerBefore = RightTrigger;
    LeftGrip = correctValue(ActionFloat(leftGrip));
    RightGrip = correctValue(ActionFloat(rightGrip));
    LeftTrigger = correctValue(ActionFloat(leftTrigger));
    RightTrigger = correctValue(ActionFloat(rightTrigger));
    LeftGripDown = InputRules::AnalogDown(leftGripBefore, LeftGrip, threshold);
    RightGripDown = InputRules::AnalogDown(rightGripBefore, RightGrip, threshold);
    LeftTriggerDown = InputRules::AnalogDown(leftTriggerBefore, LeftTrigger, threshold);
    RightTriggerDown = InputRules::AnalogDown(rightTriggerBefore, RightTrigger, threshold);
    LeftTriggerUp = InputRules::TriggerUp(leftTriggerBefore, LeftTrigger, threshold);
    RightTriggerUp = InputRules::TriggerUp(rightTriggerBefore, RightTrigger, threshold);

    // Near is whatever stays above 0 after correction, not what passes DownThreshold, so a light
    // touch is enough.
    LeftTriggerNear = correctValue(ActionFloat(leftTriggerNear)) > 0;
    RightTriggerNear = correctValue(ActionFloat(rightTriggerNear)) > 0;

    // The action source carries no dead zones.
    LeftThumbstickAxis = ActionVector(leftThumbstick);
    RightThumbstickAxis = ActionVector(rightThumbstick);
    LeftTouchPadAxis = ActionVector(leftTouchpad);
    RightTouchPadAxis = ActionVector(rightTouchpad);

    // Action buttons are read as amounts too, and anything above 0 after correction is a press. A
    // button whose action is null reads 0 and is simply not held. The captured this is needed for
    // correctValue, a member.
    auto pressed = [this](const std::unique_ptr<InputAction>& action) { return correctValue(ActionFloat(action)) > 0; };
    Button(pressed(leftThumbstickDown), LeftThumbstick, LeftThumbstickDown, &LeftThumbstickUp);
    Button(pressed(rightThumbstickDown), RightThumbstick, RightThumbstickDown, &RightThumbstickUp);
    LeftThumbNear = pressed(leftThumbNear);
    RightThumbNear = pressed(rightThumbNear);
    Button(pressed(aButton), AButton, AButtonDown, &AButtonUp);
    Button(pressed(bButton), BButton, BButtonDown, &BButtonUp);
    Button(pressed(xButton), XButton, XButtonDown, &XButtonUp);
    Button(pressed(yButton), YButton, YButtonDown, &YButtonUp);
    Button(pressed(startButton), StartButton, StartButtonDown, nullptr);
    Button(pressed(backButton), BackButton, BackButtonDown, nullptr);
}

std::unique_ptr<InputAction> InputBridge::CreateInputAction(std::string actionName, std::string bindingPath,
                                                            bool valueType) {
    auto action = std::make_unique<InputAction>(std::move(actionName),
                                                valueType ? InputActionType::Value : InputActionType::Button,
                                                std::move(bindingPath));
    // Enabled at once and one by one, so the reader gets values from these actions even when there
    // is no actionSet. The caller owns the result and ends the action by dropping it.
    action->Enable();
    return action;
}

void InputBridge::CreateInputActions() {
    // The first argument of path picks the controller: true is left, false is right. The names
    // only label the actions; the path decides what is read.
    auto path = [](bool left, XRUsage usage) { return InputBinding::ControllerPath(left, usage); };
    leftGrip = CreateInputAction("leftGrip", path(true, XRUsage::Grip), true);
    leftTrigger = CreateInputAction("leftTrigger", path(true, XRUsage::Trigger), true);
    leftTriggerNear = CreateInputAction("leftTriggerNear", path(true, XRUsage::IndexTouch), true);
    rightGrip = CreateInputAction("rightGrip", path(false, XRUsage::Grip), true);
    rightTrigger = CreateInputAction("rightTrigger", path(false, XRUsage::Trigger), true);
    rightTriggerNear = CreateInputAction("rightTriggerNear", path(false, XRUsage::IndexTouch), true);
    // The stick is bound to the primary axis and the touchpad to the secondary one for every
    // controller. SupportsBothTouchPadAndJoystick, which swaps them for device input, has no
    // effect on these bindings.
    leftThumbstick = CreateInputAction("leftThumbstick", path(true, XRUsage::Primary2DAxis), true);
    leftThumbstickDown = CreateInputAction("leftThumbstickDown", path(true, XRUsage::Primary2DAxisClick), false);
    leftThumbNear = CreateInputAction("leftThumbNear", path(true, XRUsage::Primary2DAxisTouch), true);
    leftTouchpad = CreateInputAction("leftTouchpad", path(true, XRUsage::Secondary2DAxis), true);
    leftTouchpadDown = CreateInputAction("leftTouchpadDown", path(true, XRUsage::Secondary2DAxisClick), false);
    rightThumbstick = CreateInputAction("rightThumbstick", path(false, XRUsage::Primary2DAxis), true);
    rightThumbstickDown = CreateInputAction("rightThumbstickDown", path(false, XRUsage::Primary2DAxisClick), false);
    rightThumbNear = CreateInputAction("rightThumbNear", path(false, XRUsage::Primary2DAxisTouch), true);
    rightTouchpad = CreateInputAction("rightTouchpad", path(false, XRUsage::Secondary2DAxis), true);
    rightTouchpadDown = CreateInputAction("rightTouchpadDown", path(false, XRUsage::Secondary2DAxisClick), false);
    aButton = CreateInputAction("aButton", path(false, XRUsage::PrimaryButton), false);
    bButton = CreateInputAction("bButton", path(false, XRUsage::SecondaryButton), false);
    xButton = CreateInputAction("xButton", path(true, XRUsage::PrimaryButton), false);
    yButton = CreateInputAction("yButton", path(true, XRUsage::SecondaryButton), false);
    startButton = CreateInputAction("startButton", path(false, XRUsage::MenuButton), false);
    backButton = CreateInputAction("backButton", path(true, XRUsage::MenuButton), false);
}

void InputBridge::EnableActions() {
    // The set is optional and is separate from the actions made above. Without one, enabling and
    // disabling do nothing here.
    if (actionSet) actionSet->Enable();
}

void InputBridge::DisableActions() {
    if (actionSet) actionSet->Disable();
}

void InputBridge::UpdateRuntimeInput() {
    using RC = RuntimeController;
    // Both sticks are read from the active controller pair, where primary is the left stick and
    // secondary the right. The touchpad axes are not written by this reader and keep their former
    // values.
    LeftThumbstickAxis = ApplyDeadZones(HeadsetRuntime::Axis(RuntimeAxis2D::PrimaryThumbstick, RC::Active));
    RightThumbstickAxis = ApplyDeadZones(HeadsetRuntime::Axis(RuntimeAxis2D::SecondaryThumbstick, RC::Active));

    // When one controller is named, primary means that controller's own control. That is why the
    // left and the right line both ask for PrimaryHandTrigger and differ only in the controller.
    LeftGrip = correctValue(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryHandTrigger, RC::LTouch));
    RightGrip = correctValue(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryHandTrigger, RC::RTouch));
    // The runtime supplies the edges, so no old amounts are kept in this reader. They follow the
    // runtime's idea of a press and not DownThreshold, so a Down flag need not fall on the frame
    // in which the amount passes the threshold.
    LeftGripDown = HeadsetRuntime::WentDown(RuntimeButton::PrimaryHandTrigger, RC::LTouch);
    RightGripDown = HeadsetRuntime::WentDown(RuntimeButton::PrimaryHandTrigger, RC::RTouch);

    LeftTrigger = correctValue(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryIndexTrigger, RC::LTouch));
    RightTrigger = correctValue(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryIndexTrigger, RC::RTouch));
    LeftTriggerDown = HeadsetRuntime::WentDown(RuntimeButton::PrimaryIndexTrigger, RC::LTouch);
    LeftTriggerUp = HeadsetRuntime::WentUp(RuntimeButton::PrimaryIndexTrigger, RC::LTouch);
    RightTriggerDown = HeadsetRuntime::WentDown(RuntimeButton::PrimaryIndexTrigger, RC::RTouch);
    RightTriggerUp = HeadsetRuntime::WentUp(RuntimeButton::PrimaryIndexTrigger, RC::RTouch);

    LeftTriggerNear = HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryIndexTrigger, RC::LTouch);
    RightTriggerNear = HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryIndexTrigger, RC::RTouch);
    LeftThumbNear = HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryThumbButtons, RC::LTouch);
    RightThumbNear = HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryThumbButtons, RC::RTouch);

    // Unlike Button, this asks the runtime for each of the three answers and ignores what the
    // field held before. The up pointer is null for Start and Back, which have no Up flag.
    auto read = [](RuntimeButton button, RC controller, bool& held, bool& down, bool* up) {
        held = HeadsetRuntime::IsHeld(button, controller);
        down = HeadsetRuntime::WentDown(button, controller);
        if (up) *up = HeadsetRuntime::WentUp(button, controller);
    };
    read(RuntimeButton::One, RC::RTouch, AButton, AButtonDown, &AButtonUp);
    read(RuntimeButton::Two, RC::Active, BButton, BButtonDown, &BButtonUp);
    read(RuntimeButton::Three, RC::Active, XButton, XButtonDown, &XButtonUp);
    read(RuntimeButton::Four, RC::Active, YButton, YButtonDown, &YButtonUp);
    read(RuntimeButton::Start, RC::Active, StartButton, StartButtonDown, nullptr);
    read(RuntimeButton::Back, RC::Active, BackButton, BackButtonDown, nullptr);
    read(RuntimeButton::PrimaryThumbstick, RC::LTouch, LeftThumbstick, LeftThumbstickDown, &LeftThumbstickUp);
    read(RuntimeButton::PrimaryThumbstick, RC::RTouch, RightThumbstick, RightThumbstickDown, &RightThumbstickUp);
}

// Device detection

InputDevice InputBridge::FirstDevice(XRDeviceCharacteristics characteristics) {
    // The member list devices is refilled on each call and serves as a shared buffer, also for
    // VibrateController. Code that walks it must not call a lookup such as GetHMD inside the loop.
    XRDevices::GetDevices(devices);
    for (InputDevice device : devices) {
        // A device must have all the requested characteristics but may have more. If several
        // match, the first in the list wins; if none does, an empty device is returned, so callers
        // get no null.
        if (HasAll(device.Characteristics(), characteristics)) return device;
    }
    return {};
}

InputDevice InputBridge::GetHMD() { return FirstDevice(Characteristics::HeadMounted); }

InputDevice InputBridge::GetLeftController() {
    // All three flags are asked for, so a left-hand device that is not also a held controller is
    // passed over.
    return FirstDevice(Characteristics::Left | Characteristics::Controller | Characteristics::HeldInHand);
}

InputDevice InputBridge::GetRightController() {
    return FirstDevice(Characteristics::Right | Characteristics::Controller | Characteristics::HeldInHand);
}

std::string InputBridge::GetHMDName() { return GetHMD().Name(); }

std::string InputBridge::GetControllerName() {
    // The right controller is asked first and the left only if the right has no name. An empty
    // result therefore means that neither side has one, which setDeviceProperties takes as no
    // controller.
    if (std::string right = GetRightController().Name(); !right.empty()) return right;
    return GetLeftController().Name();
}

SDKProvider InputBridge::GetLoadedSDK() {
    // Put in lower case so that only the beginning matters and not its spelling: OpenVR Display
    // becomes openvr display and gives SDKProvider::OpenVR. A runtime with any other beginning is
    // Unknown.
    const std::string runtime = Lowercase(XRDevices::LoadedRuntimeName());
    if (runtime.empty()) return SDKProvider::Unknown;
    if (runtime.starts_with("oculus")) return SDKProvider::OculusSDK;
    if (runtime.starts_with("openvr")) return SDKProvider::OpenVR;
    return SDKProvider::Unknown;
}

bool InputBridge::GetIsOculusDevice() {
    // Either sign is enough. The manufacturer must match exactly, while the runtime name may
    // contain the word anywhere and in any case, which is looser than the prefix test in
    // GetLoadedSDK.
    return GetHMD().Manufacturer() == "Oculus" || Lowercase(XRDevices::LoadedRuntimeName()).find("oculus") != std::string::npos;
}

bool InputBridge::GetIsOculusQuest() {
    const std::string name = GetHMDName();
    if (name.ends_with("(Oculus Quest)") || name.find("Oculus Quest") != std::string::npos) return true;
    // If the name does not tell, an Oculus device whose display runs at exactly 72 Hz is taken for
    // a Quest. The result thus depends on the refresh rate at the time of detection: the same
    // nameless headset at 90 Hz gives false.
    return GetIsOculusDevice() && XRDevices::DisplayRefreshRate() == 72.0f;
}

bool InputBridge::GetIsOculusQuestLink() {
    // A Quest running the program itself is on Android, so Link is a Quest seen from any other
    // platform. On Android the answer is false before the headset is even looked at.
    if (XRDevices::Platform() == RuntimePlatform::Android) return false;
    return GetIsOculusQuest();
}

bool InputBridge::GetIsHTCDevice() {
    return GetHMD().Manufacturer() == "HTC" || XRDevices::LoadedRuntimeName().starts_with("HTC");
}

bool InputBridge::GetIsPicoDevice() {
    // Choosing Pico as the input source is enough by itself, even if the runtime has another name.
    return InputSource == XRInputSource::Pico || XRDevices::LoadedRuntimeName().starts_with("Pico");
}

bool InputBridge::GetIsValveIndexController() {
    const std::string name = GetRightController().Name();
    return !name.empty() && name.find("Knuckles") != std::string::npos;
}

ControllerType InputBridge::GetControllerType() {
    // The controller's name is tested before the make of the headset, so Knuckles used with an
    // Oculus headset are still reported as Knuckles. What matches none of the three is Unknown;
    // None is not returned here.
    if (IsValveIndexController()) return ControllerType::Knuckles;
    if (IsOculusDevice()) return ControllerType::OculusTouch;
    if (IsHTCDevice()) return ControllerType::Wand;
    return ControllerType::Unknown;
}

bool InputBridge::GetSupportsIndexTouch() { return IsOculusDevice() && LoadedSDK() == SDKProvider::OculusSDK; }

bool InputBridge::GetSupportsThumbTouch() { return IsOculusDevice() && LoadedSDK() == SDKProvider::OculusSDK; }

void InputBridge::setDeviceProperties() {
    // The basic facts are stored first, and touch support and the controller type, which are put
    // together from such facts, come after them. A new derived property belongs below the ones it
    // builds on.
    _isOculusDevice = GetIsOculusDevice();
    _isOculusQuest = GetIsOculusQuest();
    _isOculusQuestLink = GetIsOculusQuestLink();
    _isHTCDevice = GetIsHTCDevice();
    _isPicoDevice = GetIsPicoDevice();
    _isValveIndexController = GetIsValveIndexController();
    _loadedSDK = GetLoadedSDK();
    SupportsIndexTouch = GetSupportsIndexTouch();
    SupportsThumbTouch = GetSupportsThumbTouch();
    SupportsBothTouchPadAndJoystick = _isValveIndexController;
    ConnectedControllerType = GetControllerType();
    // Raised on every refresh that finds a named controller, not just the first. A subscriber can
    // hear it again for the same controller, for instance when some other device connects or one
    // of two controllers goes away.
    if (!GetControllerName().empty()) OnControllerFound.Raise();
}

void InputBridge::onDeviceChanged(InputDevice) {
    setDeviceProperties();
    // Asked again on each device change, because an earlier attempt may have found no subsystem to
    // set. Once one has accepted the mode, SetTrackingOriginMode starts no further routine.
    SetTrackingOriginMode(TrackingOrigin);
}

void InputBridge::UpdateDeviceActive() {
    const InputDevice headset = GetHMD();
    if (!headset.IsValid()) {
        HMDActive = false;
        return;
    }
    bool present = false;
    // The presence sensor decides if the headset reports one, so a headset that is connected but
    // not worn is inactive. Only when that read fails does the general device state stand in for
    // it.
    HMDActive = headset.TryGetFeatureValue(XRUsage::UserPresence, present) ? present : XRDevices::IsDeviceActive();
}

// Poses and motion

Vector3 InputBridge::GetHMDLocalPosition() { return ReadVector(GetHMD(), XRUsage::DevicePosition); }

Quaternion InputBridge::GetHMDLocalRotation() { return ReadRotation(GetHMD(), XRUsage::DeviceRotation); }

Vector3 InputBridge::GetControllerLocalPosition(ControllerHand hand) {
    // No hand gives the origin, the same value as a controller that reports no position, so a
    // caller cannot tell these apart from a controller that really is at the origin.
    if (hand == ControllerHand::None) return Vector3::Zero();
    const InputDevice controller = hand == ControllerHand::Right ? GetRightController() : GetLeftController();
    return ReadVector(controller, XRUsage::DevicePosition);
}

Quaternion InputBridge::GetControllerLocalRotation(ControllerHand hand) {
    if (hand == ControllerHand::None) return Quaternion::Identity();
    const InputDevice controller = hand == ControllerHand::Right ? GetRightController() : GetLeftController();
    return ReadRotation(controller, XRUsage::DeviceRotation);
}

Vector3 InputBridge::GetControllerVelocity(ControllerHand hand) {
    const InputDevice controller = hand == ControllerHand::Left ? GetLeftController() : GetRightController();
    // Zero is also what a controller without this reading gives, so zero does not prove that the
    // hand is at rest.
    return ReadVector(controller, XRUsage::DeviceVelocity);
}

Vector3 InputBridge::GetControllerAngularVelocity(ControllerHand hand) {
    const InputDevice controller = hand == ControllerHand::Left ? GetLeftController() : GetRightController();
    return ReadVector(controller, XRUsage::DeviceAngularVelocity);
}

// Haptics

void InputBridge::VibrateController(float frequency, float amplitude, float duration, ControllerHand hand) {
    // With SteamVR as the supported source nothing is sent, and the call ends without any effect.
    if (InputSource == XRInputSource::SteamVR && SteamVRSupport) return;
    if (InputSource == XRInputSource::RuntimeInput) {
        if (hand == ControllerHand::None) return;
        // The runtime times it: a routine here would die with this scene's bridge and leave the
        // controller vibrating after a scene load.
        const RuntimeController controller =
            hand == ControllerHand::Left ? RuntimeController::LTouch : RuntimeController::RTouch;
        HeadsetRuntime::VibrateControllerFor(frequency, amplitude, duration, controller);
        return;
    }
    // Sends to every device on that side, not just the first controller. The frequency is not used
    // on this path; an impulse takes only amplitude and duration.
    XRDevices::GetDevicesWithCharacteristics(hand == ControllerHand::Right ? Characteristics::Right : Characteristics::Left,
                                             devices);
    for (InputDevice device : devices) {
        HapticCapabilities capabilities;
        // Devices that do not report their haptics or cannot play an impulse are skipped, and the
        // others still get theirs.
        if (device.TryGetHapticCapabilities(capabilities) && capabilities.supportsImpulse) {
            device.SendHapticImpulse(0, amplitude, duration);
        }
    }
}

// Tracking origin

void InputBridge::SetTrackingOriginMode(TrackingOriginMode mode) {
    // Stands before the test below, so the room-scale space is set on every call with Floor, also
    // after the origin has been accepted.
    if (mode == TrackingOriginMode::Floor) XRDevices::SetTrackingSpaceType(TrackingSpaceType::RoomScale);
    if (setTrackingOrigin) return;
    StartRoutine(ApplyTrackingOrigin(mode));
}

Routine InputBridge::ApplyTrackingOrigin(TrackingOriginMode mode) {
    co_await NextFrame{};
    // Tested again after the wait, since several calls in one frame each start a routine. The
    // first one to succeed sets the flag, and those that resume later stop here.
    if (setTrackingOrigin) co_return;
    std::vector<XRInputSubsystem> subsystems;
    XRDevices::GetInputSubsystems(subsystems);
    const std::string modeName(TrackingOriginModeName(mode));
    if (subsystems.empty()) {
        Log::Warning("No subsystems detected. Unable to set Tracking Origin to " + modeName);
        // The flag stays false, so a later device change can try again.
        co_return;
    }
    for (const XRInputSubsystem& subsystem : subsystems) {
        if (subsystem.TrySetTrackingOriginMode(mode)) {
            // One acceptance is enough, but the loop goes on to the remaining subsystems. If the
            // first of two refuses and the second accepts, there is one warning and the origin
            // counts as set.
            setTrackingOrigin = true;
        } else {
            Log::Warning("Failed to set TrackingOriginMode to " + modeName);
        }
    }
}

}  // namespace ballpoint
