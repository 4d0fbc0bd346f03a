#include "engine/xr/DesktopEmulatorBackend.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

namespace {

float Axis(const DesktopInputState& input, DesktopAction negative, DesktopAction positive) {
    return (DesktopKeyMap::IsHeld(input, positive) ? 1.0f : 0.0f) - (DesktopKeyMap::IsHeld(input, negative) ? 1.0f : 0.0f);
}

bool Pressed(const DesktopInputState& now, const DesktopInputState& before, DesktopAction action) {
    return DesktopKeyMap::IsHeld(now, action) && !DesktopKeyMap::IsHeld(before, action);
}

// Degrees per second that turn `from` into `to` over deltaTime.
Vector3 AngularVelocity(Quaternion from, Quaternion to, float deltaTime) {
    if (deltaTime <= 0) return Vector3::Zero();
    float degrees = 0;
    Vector3 axis;
    (to * Quaternion::Inverse(from)).ToAngleAxis(degrees, axis);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees == 0.0f) return Vector3::Zero();
    return axis.Normalized() * (degrees / deltaTime);
}

void WriteControllerDevice(XRDeviceState& device, const RuntimeControllerState& c, bool menu, Vector3 position,
                           Quaternion rotation, Vector3 velocity, Vector3 angularVelocity) {
    device.Set(XRUsage::PrimaryButton, c.buttonOne);
    device.Set(XRUsage::SecondaryButton, c.buttonTwo);
    device.Set(XRUsage::MenuButton, menu);
    device.Set(XRUsage::PrimaryTouch, c.touchOne);
    device.Set(XRUsage::SecondaryTouch, c.touchTwo);
    device.Set(XRUsage::Grip, c.handTrigger);
    device.Set(XRUsage::Trigger, c.indexTrigger);
    device.Set(XRUsage::Primary2DAxis, c.thumbstick);
    device.Set(XRUsage::Primary2DAxisClick, c.thumbstickClick);
    device.Set(XRUsage::Primary2DAxisTouch, c.touchThumbstick);
    device.Set(XRUsage::IndexTouch, c.touchIndexTrigger ? 1.0f : 0.0f);
    device.Set(XRUsage::ThumbTouch, c.nearThumbButtons ? 1.0f : 0.0f);
    device.Set(XRUsage::DevicePosition, position);
    device.Set(XRUsage::DeviceRotation, rotation);
    device.Set(XRUsage::DeviceVelocity, velocity);
    device.Set(XRUsage::DeviceAngularVelocity, angularVelocity);
}

}  // namespace

DesktopEmulatorBackend::DesktopEmulatorBackend(DesktopEmulatorSettings settings)
    : _settings(settings), _headPosition(settings.startHeadPosition) {
    _hands[0].offset = {-0.15f, -0.25f, settings.handDistance};
    _hands[1].offset = {0.15f, -0.25f, settings.handDistance};
    for (Hand& hand : _hands) hand.distance = settings.handDistance;
    _previousHeadRotation = HeadRotation();
    UpdatePoses(0);
    for (Hand& hand : _hands) hand.velocity = hand.angularVelocity = Vector3::Zero();
}

Quaternion DesktopEmulatorBackend::HeadRotation() const { return Quaternion::Euler(_pitch, _yaw, 0); }

void DesktopEmulatorBackend::Poll(XRFrameState& state, float deltaTime) {
    DesktopInputState input = _source ? _source() : _input;
    if (!input.focused) {
        input.keysHeld.reset();
        input.buttonsHeld.reset();
        input.wheelDelta = 0;
    }
    Steer(input, deltaTime);
    UpdatePoses(deltaTime);
    Write(state, input);
    _previousInput = input;
}

void DesktopEmulatorBackend::Steer(const DesktopInputState& input, float deltaTime) {
    if (Pressed(input, _previousInput, DesktopAction::SwitchHand)) {
        _activeHand = _activeHand == Handedness::Left ? Handedness::Right : Handedness::Left;
    }
    if (Pressed(input, _previousInput, DesktopAction::SwitchControllersAndHands)) _trackedHands = !_trackedHands;

    _yaw = std::fmod(_yaw + Axis(input, DesktopAction::TurnLeft, DesktopAction::TurnRight) * _settings.turnSpeed * deltaTime,
                     360.0f);
    // A positive pitch looks down.
    _pitch = Mathf::Clamp(_pitch + Axis(input, DesktopAction::LookUp, DesktopAction::LookDown) * _settings.lookSpeed * deltaTime,
                          -_settings.maximumPitch, _settings.maximumPitch);

    const Quaternion heading = Quaternion::Euler(0, _yaw, 0);
    const Vector3 walk = heading * Vector3{Axis(input, DesktopAction::MoveLeft, DesktopAction::MoveRight), 0,
                                           Axis(input, DesktopAction::MoveBack, DesktopAction::MoveForward)};
    const Vector3 before = _headPosition;
    _headPosition += walk.Normalized() * (_settings.moveSpeed * deltaTime);
    _headPosition.y = Mathf::Clamp(
        _headPosition.y + Axis(input, DesktopAction::MoveDown, DesktopAction::MoveUp) * _settings.moveSpeed * deltaTime,
        _settings.minimumHeadHeight, _settings.maximumHeadHeight);
    _headVelocity = deltaTime > 0 ? (_headPosition - before) / deltaTime : Vector3::Zero();

    Hand& active = _hands[Index(_activeHand)];
    active.distance = Mathf::Clamp(active.distance + input.wheelDelta * _settings.wheelStep,
                                   _settings.minimumHandDistance, _settings.maximumHandDistance);
    const Vector2 mouse{Mathf::Clamp(input.mouse.x, -1.0f, 1.0f), Mathf::Clamp(input.mouse.y, -1.0f, 1.0f)};
    active.offset = {mouse.x * _settings.halfViewWidth * active.distance,
                     mouse.y * _settings.halfViewHeight * active.distance, active.distance};
}

void DesktopEmulatorBackend::UpdatePoses(float deltaTime) {
    const Quaternion head = HeadRotation();
    _headAngularVelocity = AngularVelocity(_previousHeadRotation, head, deltaTime);
    _previousHeadRotation = head;
    for (Hand& hand : _hands) {
        const Vector3 position = _headPosition + head * hand.offset;
        hand.velocity = deltaTime > 0 ? (position - hand.position) / deltaTime : Vector3::Zero();
        hand.angularVelocity = AngularVelocity(hand.rotation, head, deltaTime);
        hand.position = position;
        hand.rotation = head;
    }
}

void DesktopEmulatorBackend::Write(XRFrameState& state, const DesktopInputState& input) {
    state.loadedRuntimeName = RUNTIME_NAME;
    state.displayRefreshRate = _settings.refreshRate;
    state.platform = RuntimePlatform::Linux;
    state.xrDeviceActive = true;
    state.inputSubsystems = {{"Desktop Emulator Input", TrackingOriginModeBit(TrackingOriginMode::Device) |
                                                            TrackingOriginModeBit(TrackingOriginMode::Floor)}};

    HeadsetRuntimeState& runtime = state.runtime;
    runtime.version = "1.0";
    runtime.inputFocus = runtime.vrFocus = input.focused;
    runtime.headsetMounted = true;
    runtime.handTrackingEnabled = _trackedHands;
    runtime.activeController = _trackedHands ? RuntimeController::Hands : RuntimeController::Touch;
    runtime.startButton = DesktopKeyMap::IsHeld(input, DesktopAction::Start);
    runtime.backButton = DesktopKeyMap::IsHeld(input, DesktopAction::Back);

    const bool trigger = input.IsHeld(DesktopMouseButton::Left);
    const bool grip = input.IsHeld(DesktopMouseButton::Right);
    // The locomotion keys reach one hand's stick whichever hand is active.
    const Vector2 ownStick[2] = {
        {Axis(input, DesktopAction::LeftStickLeft, DesktopAction::LeftStickRight),
         Axis(input, DesktopAction::LeftStickDown, DesktopAction::LeftStickUp)},
        {Axis(input, DesktopAction::RightStickLeft, DesktopAction::RightStickRight), 0},
    };
    const bool ownClick[2] = {DesktopKeyMap::IsHeld(input, DesktopAction::LeftStickClick), false};
    RuntimeControllerState controllers[2];
    for (int i = 0; i < 2; ++i) {
        RuntimeControllerState& c = controllers[i];
        c.connected = !_trackedHands;
        if (_trackedHands) continue;
        c.thumbstick = ownStick[i];
        c.thumbstickClick = ownClick[i];
        if (Index(_activeHand) == i) {
            c.thumbstick += Vector2{Axis(input, DesktopAction::StickLeft, DesktopAction::StickRight),
                                    Axis(input, DesktopAction::StickDown, DesktopAction::StickUp)};
            c.thumbstickClick = c.thumbstickClick || DesktopKeyMap::IsHeld(input, DesktopAction::StickClick);
        }
        if (c.thumbstick.SqrMagnitude() > 1.0f) c.thumbstick = c.thumbstick.Normalized();
        c.touchThumbstick = c.thumbstickClick || c.thumbstick != Vector2::Zero();
        c.nearThumbButtons = c.touchThumbstick;
        if (Index(_activeHand) != i) continue;
        c.indexTrigger = trigger ? 1.0f : 0.0f;
        c.handTrigger = grip ? 1.0f : 0.0f;
        c.buttonOne = DesktopKeyMap::IsHeld(input, DesktopAction::ButtonOne);
        c.buttonTwo = DesktopKeyMap::IsHeld(input, DesktopAction::ButtonTwo);
        c.touchOne = c.buttonOne;
        c.touchTwo = c.buttonTwo;
        c.touchIndexTrigger = c.nearIndexTrigger = trigger;
        c.nearThumbButtons = c.touchOne || c.touchTwo || c.touchThumbstick;
    }
    runtime.leftController = controllers[0];
    runtime.rightController = controllers[1];

    TrackedHandState* trackedHands[2] = {&runtime.leftHand, &runtime.rightHand};
    for (int i = 0; i < 2; ++i) {
        TrackedHandState& hand = *trackedHands[i];
        hand.tracked = _trackedHands;
        if (!_trackedHands) continue;
        const bool active = Index(_activeHand) == i;
        const float pinch = active && trigger ? 1.0f : 0.0f;
        const float fist = active && grip ? 1.0f : 0.0f;
        HandPose pose;
        pose.curl = {fist, fist, fist, fist, fist};
        pose.pinch = pinch;
        HandSkeletonPoser::Pose(hand, i == 0 ? Handedness::Left : Handedness::Right, pose);
        hand.handScale = 1;
        hand.rootPosition = _hands[i].position;
        hand.rootRotation = _hands[i].rotation;
        hand.fingerConfidence.fill(TrackingConfidence::High);
        hand.fingerPinchStrength = {};
        hand.fingerPinching = {};
        hand.fingerPinchStrength[static_cast<int>(HandFinger::Index)] = pinch;
        hand.fingerPinching[static_cast<int>(HandFinger::Index)] = pinch > 0.5f;
    }

    // The device layer: the headset always, the controllers while they are in use. Controllers
    // that come back get new ids, as reconnected devices do.
    if (_headsetId == 0) _headsetId = _nextId++;
    for (int i = 0; i < 2; ++i) {
        if (_trackedHands) {
            _controllerIds[i] = 0;
        } else if (_controllerIds[i] == 0) {
            _controllerIds[i] = _nextId++;
        }
    }
    state.devices.clear();
    XRDeviceState headset;
    headset.id = _headsetId;
    headset.name = HEADSET_NAME;
    headset.manufacturer = MANUFACTURER;
    headset.characteristics = XRDeviceCharacteristics::HeadMounted | XRDeviceCharacteristics::TrackedDevice;
    headset.Set(XRUsage::DevicePosition, _headPosition);
    headset.Set(XRUsage::DeviceRotation, HeadRotation());
    headset.Set(XRUsage::DeviceVelocity, _headVelocity);
    headset.Set(XRUsage::DeviceAngularVelocity, _headAngularVelocity);
    headset.Set(XRUsage::UserPresence, true);
    state.devices.push_back(std::move(headset));
    for (int i = 0; i < 2 && !_trackedHands; ++i) {
        XRDeviceState device;
        device.id = _controllerIds[i];
        device.name = i == 0 ? LEFT_CONTROLLER_NAME : RIGHT_CONTROLLER_NAME;
        device.manufacturer = MANUFACTURER;
        device.characteristics = (i == 0 ? XRDeviceCharacteristics::Left : XRDeviceCharacteristics::Right) |
                                 XRDeviceCharacteristics::Controller | XRDeviceCharacteristics::HeldInHand |
                                 XRDeviceCharacteristics::TrackedDevice;
        device.haptics = {1, true};
        // Start is the right controller's menu button, Back the left's.
        const bool menu = i == 0 ? runtime.backButton : runtime.startButton;
        WriteControllerDevice(device, controllers[i], menu, _hands[i].position, _hands[i].rotation,
                              _hands[i].velocity, _hands[i].angularVelocity);
        state.devices.push_back(std::move(device));
    }
}

}  // namespace ballpoint
