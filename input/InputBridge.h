#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/xr/InputAction.h"
#include "engine/xr/InputActionSet.h"
#include "engine/xr/InputDevice.h"
#include "engine/xr/TrackingOriginMode.h"
#include "engine/xr/XRUsage.h"
#include "input/ControllerBinding.h"
#include "input/ControllerHand.h"
#include "input/ControllerType.h"
#include "input/GrabbedControllerBinding.h"
#include "input/InputAxis.h"
#include "input/SDKProvider.h"
#include "input/XRInputSource.h"

namespace ballpoint {

// The one place where controller input enters the game. Every frame it refreshes the headset-worn
// flag, reads both controllers from the selected source into the flat state below (values, held
// flags and this frame's edges), then raises OnInputsUpdated. It also tells which headset, runtime
// and controllers are in use, answers pose and velocity questions, vibrates controllers and sets
// the tracking origin.
//
// One per scene: the player rig carries it, so that it runs first in every frame from the scene's
// first frame on; where none is authored it is created on demand as "InputBridge". A second copy
// removes itself (the component only) at creation.
class InputBridge : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::PerSceneCreatedOnDemand("InputBridge");
    static InputBridge* Instance() { return SingleInstance<InputBridge>::Get(RULE); }
    static void Describe(Describer<InputBridge>& describer);

    // Authored settings.
    XRInputSource InputSource = XRInputSource::XRInput;
    // When set, all of its actions are enabled and disabled with the component.
    std::shared_ptr<InputActionSet> actionSet;
    TrackingOriginMode TrackingOrigin = TrackingOriginMode::Floor;
    float ThumbstickDeadzoneX = 0.001f;
    float ThumbstickDeadzoneY = 0.001f;
    // The analog press threshold; read it through DownThreshold().
    float _downThreshold = 0.2f;
    // The SteamVR source is dispatched only when this is set.
    bool SteamVRSupport = false;

    float DownThreshold() const { return _downThreshold; }

    // Per-frame state, written by the update (and by OnInputsUpdated subscribers, which may
    // overwrite it). Grip and trigger values are 0..1 with three decimals.
    float LeftGrip = 0, RightGrip = 0;
    bool LeftGripDown = false, RightGripDown = false;
    float LeftTrigger = 0, RightTrigger = 0;
    bool LeftTriggerDown = false, RightTriggerDown = false;
    bool LeftTriggerUp = false, RightTriggerUp = false;
    bool LeftTriggerNear = false, RightTriggerNear = false;
    bool LeftThumbNear = false, RightThumbNear = false;
    bool LeftThumbstick = false, RightThumbstick = false;
    bool LeftThumbstickDown = false, LeftThumbstickUp = false;
    bool RightThumbstickDown = false, RightThumbstickUp = false;
    // A and B on the right controller, X and Y on the left.
    bool AButton = false, BButton = false, XButton = false, YButton = false;
    bool AButtonDown = false, BButtonDown = false, XButtonDown = false, YButtonDown = false;
    bool AButtonUp = false, BButtonUp = false, XButtonUp = false, YButtonUp = false;
    // Start is the right controller's menu button, Back the left's; neither has an up edge.
    bool StartButton = false, StartButtonDown = false;
    bool BackButton = false, BackButtonDown = false;
    Vector2 LeftThumbstickAxis, RightThumbstickAxis;
    Vector2 LeftTouchPadAxis, RightTouchPadAxis;

    // Device properties, computed together by setDeviceProperties.
    bool IsOculusDevice() const { return _isOculusDevice; }
    bool IsOculusQuest() const { return _isOculusQuest; }
    bool IsOculusQuestLink() const { return _isOculusQuestLink; }
    bool IsHTCDevice() const { return _isHTCDevice; }
    bool IsPicoDevice() const { return _isPicoDevice; }
    bool IsValveIndexController() const { return _isValveIndexController; }
    SDKProvider LoadedSDK() const { return _loadedSDK; }
    bool SupportsIndexTouch = false;
    bool SupportsThumbTouch = false;
    // Switches the XR source's axis usages (true for controllers with both pad and stick).
    bool SupportsBothTouchPadAndJoystick = false;
    ControllerType ConnectedControllerType = ControllerType::None;
    // The headset is worn; refreshed every frame before the inputs are read.
    bool HMDActive = false;

    // Raised once per frame after the source was read, whatever the source.
    static inline Event<InputBridge> OnInputsUpdated;
    // Raised by setDeviceProperties whenever the controller name is not empty.
    static inline Event<InputBridge> OnControllerFound;

    // Held or down field of that name; the four analog bindings ask value > DownThreshold.
    bool GetControllerBindingValue(ControllerBinding binding) const;
    // The same, relative to a hand (Button1 = X or A, Button2 = Y or B); hand None is false.
    bool GetGrabbedControllerBinding(GrabbedControllerBinding binding, ControllerHand hand) const;
    Vector2 GetInputAxisValue(InputAxis axis) const;

    // A new action of the action-based input system, of value type when valueType, else of
    // button type; already enabled. The caller owns it.
    std::unique_ptr<InputAction> CreateInputAction(std::string actionName, std::string bindingPath, bool valueType);

    // Device lookups; each refreshes the shared device list first. Invalid handles when missing.
    InputDevice GetHMD();
    InputDevice GetLeftController();
    InputDevice GetRightController();
    std::string GetHMDName();

    // Poses and motion in the tracking space. Missing devices and usages read as zero / identity.
    Vector3 GetHMDLocalPosition();
    Quaternion GetHMDLocalRotation();
    Vector3 GetControllerLocalPosition(ControllerHand hand);
    Quaternion GetControllerLocalRotation(ControllerHand hand);
    // Left for Left, right for any other hand.
    Vector3 GetControllerVelocity(ControllerHand hand);
    Vector3 GetControllerAngularVelocity(ControllerHand hand);

    // Duration in seconds. Through the headset runtime under RuntimeInput, else as haptic
    // impulses (the frequency unused) to every device of that hand (the left one for None).
    void VibrateController(float frequency, float amplitude, float duration, ControllerHand hand);

    // Overridable operations.
    virtual void UpdateInputs();
    virtual void UpdateSteamInput();
    virtual void UpdateXRInput();
    virtual void UpdateActionInput();
    virtual void CreateInputActions();
    virtual void EnableActions();
    virtual void DisableActions();
    virtual void UpdateRuntimeInput();
    virtual void UpdatePicoInput();
    virtual void UpdateDeviceActive();
    virtual bool GetSupportsIndexTouch();
    virtual SDKProvider GetLoadedSDK();
    virtual bool GetSupportsThumbTouch();
    virtual bool GetIsOculusDevice();
    virtual bool GetIsOculusQuest();
    virtual bool GetIsOculusQuestLink();
    virtual bool GetIsHTCDevice();
    virtual bool GetIsPicoDevice();
    virtual ControllerType GetControllerType();
    virtual std::string GetControllerName();
    virtual bool GetIsValveIndexController();
    // Floor also makes the tracking space room-scale; one frame later the XR input subsystems
    // are asked to take the mode, until one has.
    virtual void SetTrackingOriginMode(TrackingOriginMode mode);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstActive() override;
    void OnEveryFrame() override;

    float correctValue(float value) const;
    Vector2 ApplyDeadZones(Vector2 axis) const;
    void setDeviceProperties();
    void onDeviceChanged(InputDevice device);

    // Looked up afresh every frame by the XR source.
    InputDevice primaryLeftController;
    InputDevice primaryRightController;
    // The usages the XR source reads this frame for the thumbstick, the touch pad and the click.
    XRUsage thumbstickAxis = XRUsage::Primary2DAxis;
    XRUsage thumbstickAxisSecondary = XRUsage::Secondary2DAxis;
    XRUsage thumbstickAxisClick = XRUsage::Primary2DAxisClick;

    // The actions of the ActionInput source, created each time the component is enabled.
    std::unique_ptr<InputAction> leftGrip, leftTrigger, leftTriggerNear;
    std::unique_ptr<InputAction> rightGrip, rightTrigger, rightTriggerNear;
    std::unique_ptr<InputAction> leftThumbstick, leftThumbstickDown, leftThumbNear, leftTouchpad, leftTouchpadDown;
    std::unique_ptr<InputAction> rightThumbstick, rightThumbstickDown, rightThumbNear, rightTouchpad, rightTouchpadDown;
    std::unique_ptr<InputAction> aButton, bButton, xButton, yButton, startButton, backButton;

    // Reused by every device query.
    static inline std::vector<InputDevice> devices;

    // True once an XR input subsystem has taken the tracking origin.
    bool setTrackingOrigin = false;

private:
    InputDevice FirstDevice(XRDeviceCharacteristics characteristics);
    Routine ApplyTrackingOrigin(TrackingOriginMode mode);

    bool _duplicate = false;
    bool _isOculusDevice = false;
    bool _isOculusQuest = false;
    bool _isOculusQuestLink = false;
    bool _isHTCDevice = false;
    bool _isPicoDevice = false;
    bool _isValveIndexController = false;
    SDKProvider _loadedSDK = SDKProvider::Unknown;
    Subscription _deviceConnected;
    Subscription _deviceDisconnected;
    Subscription _deviceConfigChanged;
};

}  // namespace ballpoint
