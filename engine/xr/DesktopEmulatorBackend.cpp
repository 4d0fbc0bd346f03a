/*
 * Turns each frame's keys and cursor into poses, then reports them. A poll runs in a fixed order:
 * Steer moves the head, the active fingertip and the stick, the tracked hands take their shapes,
 * UpdatePoses works back from fingertips to hands, and Write copies the result out. Fingertips are
 * kept in head space, so both hands follow the head as it walks and turns. The input of the last
 * poll is kept to tell a new press from a held key.
 */
#include "engine/xr/DesktopEmulatorBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/xr/DesktopStartView.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

namespace {

// Gives -1, 0 or 1; opposite keys held together cancel out.
float Axis(const DesktopInputState& input, DesktopAction negative, DesktopAction positive) {
    return (DesktopKeyMap::IsHeld(input, positive) ? 1.0f : 0.0f) - (DesktopKeyMap::IsHeld(input, negative) ? 1.0f : 0.0f);
}

// True only on the poll where the key goes down, so a held key does not flip a switch again every
// frame.
bool Pressed(const DesktopInputState& now, const DesktopInputState& before, DesktopAction action) {
    return DesktopKeyMap::IsHeld(now, action) && !DesktopKeyMap::IsHeld(before, action);
}

// In metres: at the default wheel step of 0.02 this is four notches.
constexpr float START_SHORT_OF_TARGET = 0.08f;

// A held pose key wins over the grip's fist.
HandPose ShapeOfActiveHand(const DesktopInputState& input) {
    // The order of the tests is the priority: with both pose keys held, the thumb-down shape wins.
    if (DesktopKeyMap::IsHeld(input, DesktopAction::PoseTeleportRelease)) return DesktopEmulatorBackend::POINT_THUMB_DOWN;
    if (DesktopKeyMap::IsHeld(input, DesktopAction::PoseTeleportAim)) return DesktopEmulatorBackend::POINT_THUMB_UP;
    if (input.IsHeld(DesktopMouseButton::Right)) return DesktopEmulatorBackend::FIST;
    return {};
}

// Degrees per second that turn `from` into `to` over deltaTime.
Vector3 AngularVelocity(Quaternion from, Quaternion to, float deltaTime) {
    // No time has passed, so there is no rate, and the division below would fail.
    if (deltaTime <= 0) return Vector3::Zero();
    float degrees = 0;
    Vector3 axis;
    (to * Quaternion::Inverse(from)).ToAngleAxis(degrees, axis);
    // Takes the shorter way round: a turn reported as 350 degrees counts as -10 about the same
    // axis.
    if (degrees > 180.0f) degrees -= 360.0f;
    // Without a turn the axis has no meaningful direction to scale.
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
    // These two usages are written as floats, so the flags become 1 or 0.
    device.Set(XRUsage::IndexTouch, c.touchIndexTrigger ? 1.0f : 0.0f);
    device.Set(XRUsage::ThumbTouch, c.nearThumbButtons ? 1.0f : 0.0f);
    device.Set(XRUsage::DevicePosition, position);
    device.Set(XRUsage::DeviceRotation, rotation);
    device.Set(XRUsage::DeviceVelocity, velocity);
    device.Set(XRUsage::DeviceAngularVelocity, angularVelocity);
}

}  // namespace

// Resetting here gives the pose getters valid values before the first poll. It reads the settings,
// which are already in place by then.
DesktopEmulatorBackend::DesktopEmulatorBackend(DesktopEmulatorSettings settings) : _settings(settings) { ResetView(); }

Quaternion DesktopEmulatorBackend::HeadRotation() const { return Quaternion::Euler(_pitch, _yaw, 0); }

Vector3 DesktopEmulatorBackend::FingertipPosition(Handedness hand) const {
    return _headPosition + HeadRotation() * _hands[Index(hand)].tip;
}

Vector3 DesktopEmulatorBackend::FingertipOnHand(int hand) const {
    // A controller has no finger bones, so a fixed point on it stands in for the fingertip.
    if (!_trackedHands) return _settings.fingertipOffset;
    // The tracked index tip as the hand's shape puts it, so that pinching does not move it away.
    return HandSkeletonPoser::BoneInHandSpace(_posed[hand], HandBone::INDEX_TIP);
}

Quaternion DesktopEmulatorBackend::HandTilt(Handedness hand) const {
    const Vector3 tilt = _settings.handTilt;
    // Mirroring across the view's vertical plane keeps the pitch and negates yaw and roll: the
    // default (-40, -20, 0) becomes (-40, 20, 0) on the left.
    return hand == Handedness::Left ? Quaternion::Euler(tilt.x, -tilt.y, -tilt.z) : Quaternion::Euler(tilt.x, tilt.y, tilt.z);
}

// The active hand, the drawing aid and the choice of controllers or tracked hands survive a reset.
void DesktopEmulatorBackend::ResetView(std::optional<Vector3> target) {
    _headPosition = _settings.startHeadPosition;
    _yaw = 0;
    _pitch = _settings.startPitch;
    float reach = _settings.handDistance;
    if (target) {
        // Fingertips a little short of what the view is on, so that a few notches reach it.
        reach = Mathf::Clamp(Vector3::Distance(*target, _headPosition) - START_SHORT_OF_TARGET,
                             _settings.minimumHandDistance, _settings.maximumHandDistance);
        // With the head at (0, 1.6, 0) and a target at (0, 1, 1), the pitch becomes atan2(0.6, 1),
        // about 31 degrees down. The distance of 1.17 less 0.08 is beyond the default reach, so
        // the hands go to 0.9.
        const Vector3 toTarget = *target - _headPosition;
        const float level = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
        // A target straight above or below gives no heading, so the yaw stays 0.
        if (level > 1e-4f) _yaw = std::atan2(toTarget.x, toTarget.z) * Mathf::RAD2DEG;
        // A target at the head itself gives no direction at all and leaves the start pitch.
        if (level > 1e-4f || toTarget.y != 0.0f) {
            _pitch = Mathf::Clamp(std::atan2(-toTarget.y, level) * Mathf::RAD2DEG, -_settings.maximumPitch,
                                  _settings.maximumPitch);
        }
    }
    // The z of 1 makes the depth along the view equal to reach, while the sideways and downward
    // offsets grow with it and keep the same place on the screen.
    _hands[0].tip = Vector3{-0.15f, -0.25f, 1} * reach;
    _hands[1].tip = Vector3{0.15f, -0.25f, 1} * reach;
    for (Hand& hand : _hands) hand.distance = reach;
    // A plane begun before the reset belongs to the old view.
    _onPlane = false;
    _stick = Vector2::Zero();
    // The jump to the new view must not show up as a head turn on the next poll.
    _previousHeadRotation = HeadRotation();
    _headVelocity = _headAngularVelocity = Vector3::Zero();
    // Zero time moves the hands to their new places without reading the jump as speed.
    UpdatePoses(0);
    for (Hand& hand : _hands) hand.velocity = hand.angularVelocity = Vector3::Zero();
}

void DesktopEmulatorBackend::ResetViewOnSceneLoads(SceneManager& scenes) {
    // The handler captures this, so the subscription is held as a member of the same object. The
    // target is looked up at each load, not once here.
    _sceneLoaded = scenes.SceneLoaded().Subscribe([this](const Scene&) { ResetView(DesktopStartView::TargetInTrackingSpace()); });
}

void DesktopEmulatorBackend::Poll(XRFrameState& state, float deltaTime) {
    DesktopInputState input = _source ? _source() : _input;
    // Only keys, buttons and wheel are cleared; the cursor still places the fingertip. The cleared
    // copy is also what the next poll compares with, so a key still down when focus returns counts
    // as a new press.
    if (!input.focused) {
        input.keysHeld.reset();
        input.buttonsHeld.reset();
        input.wheelDelta = 0;
    }
    // Comes first because it may switch hands or leave controller mode, and the shapes below
    // depend on both.
    Steer(input, deltaTime);
    for (int i = 0; i < 2; ++i) {
        // The idle hand is open and unpinched, so switching hands lets go of whatever the other
        // one held.
        _shapes[i] = Index(_activeHand) == i ? ShapeOfActiveHand(input) : HandPose{};
        _shapes[i].pinch = Index(_activeHand) == i && input.IsHeld(DesktopMouseButton::Left) ? 1.0f : 0.0f;
        // Must run before UpdatePoses, which reads the index tip from this skeleton to place the
        // hand.
        if (_trackedHands) HandSkeletonPoser::Pose(_posed[i], i == 0 ? Handedness::Left : Handedness::Right, _shapes[i]);
    }
    UpdatePoses(deltaTime);
    Write(state, input);
    _previousInput = input;
}

void DesktopEmulatorBackend::Steer(const DesktopInputState& input, float deltaTime) {
    if (Pressed(input, _previousInput, DesktopAction::SwitchHand)) {
        _activeHand = _activeHand == Handedness::Left ? Handedness::Right : Handedness::Left;
        // The plane belongs to one hand's stroke; if the button is still down, the other hand
        // starts its own.
        _onPlane = false;
    }
    if (Pressed(input, _previousInput, DesktopAction::SwitchControllersAndHands)) _trackedHands = !_trackedHands;
    if (Pressed(input, _previousInput, DesktopAction::DrawingAid)) {
        // Steps Off, Horizontal, Facing and back to Off; the 3 must match the number of modes in
        // the enum.
        _drawingAid = static_cast<DesktopDrawingAid>((static_cast<int>(_drawingAid) + 1) % 3);
        _onPlane = false;
    }

    // Wrapping keeps the angle small however long the player turns, so float precision does not
    // wear away. The result keeps its sign and lies between -360 and 360.
    _yaw = std::fmod(_yaw + Axis(input, DesktopAction::TurnLeft, DesktopAction::TurnRight) * _settings.turnSpeed * deltaTime,
                     360.0f);
    // A positive pitch looks down.
    _pitch = Mathf::Clamp(_pitch + Axis(input, DesktopAction::LookUp, DesktopAction::LookDown) * _settings.lookSpeed * deltaTime,
                          -_settings.maximumPitch, _settings.maximumPitch);

    // Walking follows the yaw alone, so looking down neither slows the player nor pushes the head
    // toward the floor.
    const Quaternion heading = Quaternion::Euler(0, _yaw, 0);
    const Vector3 walk = heading * Vector3{Axis(input, DesktopAction::MoveLeft, DesktopAction::MoveRight), 0,
                                           Axis(input, DesktopAction::MoveBack, DesktopAction::MoveForward)};
    const Vector3 before = _headPosition;
    // Normalizing keeps a diagonal step as fast as a straight one.
    _headPosition += walk.Normalized() * (_settings.moveSpeed * deltaTime);
    _headPosition.y = Mathf::Clamp(
        _headPosition.y + Axis(input, DesktopAction::MoveDown, DesktopAction::MoveUp) * _settings.moveSpeed * deltaTime,
        _settings.minimumHeadHeight, _settings.maximumHeadHeight);
    // Measured after the height clamp, so a head pressed against its limit reports no vertical
    // speed.
    _headVelocity = deltaTime > 0 ? (_headPosition - before) / deltaTime : Vector3::Zero();

    // Needs the head's new place and rotation, since the drawing plane is met from there.
    PlaceActiveFingertip(input);
    SteerStick(input, deltaTime);
}

void DesktopEmulatorBackend::PlaceActiveFingertip(const DesktopInputState& input) {
    Hand& active = _hands[Index(_activeHand)];
    const float step = DesktopKeyMap::IsHeld(input, DesktopAction::FineDepth) ? _settings.fineWheelStep : _settings.wheelStep;
    // A stroke on the aid's plane may leave the fingertip beyond the wheel's reach: it stays there
    // until the wheel brings it nearer.
    const float wanted = active.distance + input.wheelDelta * step;
    // With a limit of 0.9 and the tip at 1.2, two notches out want 1.24 but leave it at 1.2, and
    // one notch in gives 1.18. From 0.88, two notches out stop at 0.9.
    const float farthest = std::max(_settings.maximumHandDistance, std::min(active.distance, wanted));
    active.distance = Mathf::Clamp(wanted, _settings.minimumHandDistance, farthest);
    // The cursor's ray in head space, scaled so that its z is the distance along the view.
    const float halfHeight = std::tan(_settings.verticalFieldOfView * 0.5f * Mathf::DEG2RAD);
    // An aspect of zero or less would flatten or mirror the ray sideways.
    const float aspect = input.aspect > 0 ? input.aspect : 1.0f;
    // A cursor outside the window holds the fingertip at the edge of the view.
    const Vector2 mouse{Mathf::Clamp(input.mouse.x, -1.0f, 1.0f), Mathf::Clamp(input.mouse.y, -1.0f, 1.0f)};
    // At 60 degrees the half height is tan(30), about 0.577, so in a 16:9 window the right edge
    // lies at x = 1.03 for each metre of depth.
    const Vector3 ray{mouse.x * halfHeight * aspect, mouse.y * halfHeight, 1.0f};

    const bool drawing = input.IsHeld(DesktopMouseButton::Left);
    // Letting go of the button ends the plane, so each stroke gets a new one through its own
    // start.
    if (_drawingAid == DesktopDrawingAid::Off || !drawing) {
        _onPlane = false;
        active.tip = ray * active.distance;
        return;
    }
    const Quaternion head = HeadRotation();
    if (!_onPlane) {
        _onPlane = true;
        // Kept in tracking space, so walking or turning during the stroke does not drag the plane
        // along.
        _planePoint = _headPosition + head * (ray * active.distance);
        // The facing plane takes only the yaw and so stands upright even when the player looks
        // down.
        _planeNormal = _drawingAid == DesktopDrawingAid::Horizontal ? Vector3::Up()
                                                                   : Quaternion::Euler(0, _yaw, 0) * Vector3::Forward();
    }
    // Where the cursor's ray meets the plane; a ray that runs along it or away keeps the tip.
    const float along = Vector3::Dot(head * ray, _planeNormal);
    // Dividing by a value this close to zero would throw the tip far away.
    if (std::fabs(along) < 1e-4f) return;
    // As the ray's z is 1, the ray parameter is itself the depth. With the plane 0.4 below the
    // head and along at -0.5, the depth is -0.4 / -0.5 = 0.8.
    const float depth = Vector3::Dot(_planePoint - _headPosition, _planeNormal) / along;
    // A negative depth means the plane is behind the view. The far limit is twice the wheel's, 1.8
    // by default, so that strokes can run past the wheel's reach.
    if (depth < _settings.minimumHandDistance || depth > 2.0f * _settings.maximumHandDistance) return;
    active.tip = ray * depth;
    // Saving the depth keeps the tip from jumping back when the button is released. It also
    // overrides the wheel for as long as the ray meets the plane.
    active.distance = depth;
}

void DesktopEmulatorBackend::SteerStick(const DesktopInputState& input, float deltaTime) {
    const Vector2 wanted{Axis(input, DesktopAction::StickLeft, DesktopAction::StickRight),
                         Axis(input, DesktopAction::StickDown, DesktopAction::StickUp)};
    // A released axis springs back at once; a held one moves only at the hand's own pace.
    if (wanted.x == 0) _stick.x = 0;
    // Each axis is cleared alone, so releasing one key of a diagonal leaves the other axis tilted.
    if (wanted.y == 0) _stick.y = 0;
    if (wanted == Vector2::Zero()) {
        _tremble = false;
        _sinceStickMoved = 0;
        return;
    }
    // A rate of zero or less means no pacing: the stick then moves on every poll.
    const float period = _settings.stickMovesPerSecond > 0 ? 1.0f / _settings.stickMovesPerSecond : 0.0f;
    _sinceStickMoved += deltaTime;
    // A stick at the centre with a key held has just been pressed, and its first move does not
    // wait for the period.
    const bool pressedNow = _stick.x == 0 && _stick.y == 0;
    if (!pressedNow && _sinceStickMoved < period) return;
    // The remainder carries over, so the pace holds when the frame time does not divide the period
    // evenly.
    _sinceStickMoved = period > 0 && !pressedNow ? std::fmod(_sinceStickMoved, period) : 0.0f;
    // Each paced move covers a whole period of tilt. With the defaults that is 0.125 / 0.3, about
    // 0.42, so the stick reads 0.42, 0.83 and then 1.
    const float moved = period > 0 ? std::max(period, pressedNow ? deltaTime : 0.0f) : deltaTime;
    const float step = _settings.stickRampTime > 0 ? moved / _settings.stickRampTime : 1.0f;
    _stick = {Mathf::MoveTowards(_stick.x, wanted.x, step), Mathf::MoveTowards(_stick.y, wanted.y, step)};
    // Flips with each move, so a fully tilted stick still changes at the same pace.
    _tremble = !_tremble;
}

void DesktopEmulatorBackend::UpdatePoses(float deltaTime) {
    const Quaternion head = HeadRotation();
    // Must read the previous rotation before the next line replaces it.
    _headAngularVelocity = AngularVelocity(_previousHeadRotation, head, deltaTime);
    _previousHeadRotation = head;
    for (int i = 0; i < 2; ++i) {
        Hand& hand = _hands[i];
        const Quaternion tilt = HandTilt(i == 0 ? Handedness::Left : Handedness::Right);
        const Quaternion rotation = head * tilt;
        // Solved backward from the fingertip: the hand goes where adding its rotated fingertip
        // offset lands exactly on the wanted tip. Changing the tilt therefore swings the hand
        // around a fixed fingertip.
        const Vector3 position = _headPosition + head * (hand.tip - tilt * FingertipOnHand(i));
        // The velocities need last frame's position and rotation, which are overwritten just
        // below.
        hand.velocity = deltaTime > 0 ? (position - hand.position) / deltaTime : Vector3::Zero();
        hand.angularVelocity = AngularVelocity(hand.rotation, rotation, deltaTime);
        hand.position = position;
        hand.rotation = rotation;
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
        // With tracked hands both controllers stay at their defaults: disconnected, with nothing
        // pressed.
        if (_trackedHands) continue;
        c.thumbstick = ownStick[i];
        c.thumbstickClick = ownClick[i];
        if (Index(_activeHand) == i) {
            Vector2 active = _stick;
            // Two held keys reach the corner (1, 1), which is brought back to length 1. The tremor
            // comes after, because this step would otherwise cancel it.
            if (active.SqrMagnitude() > 1.0f) active = active.Normalized();
            if (_tremble) active *= 1.0f - _settings.stickTremor;
            c.thumbstick += active;
            c.thumbstickClick = c.thumbstickClick || DesktopKeyMap::IsHeld(input, DesktopAction::StickClick);
        }
        // The active stick and the locomotion keys can add up to a length of 2 on the same hand.
        if (c.thumbstick.SqrMagnitude() > 1.0f) c.thumbstick = c.thumbstick.Normalized();
        c.touchThumbstick = c.thumbstickClick || c.thumbstick != Vector2::Zero();
        c.nearThumbButtons = c.touchThumbstick;
        // The idle hand keeps only what its locomotion keys gave it; the mouse buttons and face
        // buttons belong to the active one.
        if (Index(_activeHand) != i) continue;
        c.indexTrigger = trigger ? 1.0f : 0.0f;
        c.handTrigger = grip ? 1.0f : 0.0f;
        c.buttonOne = DesktopKeyMap::IsHeld(input, DesktopAction::ButtonOne);
        c.buttonTwo = DesktopKeyMap::IsHeld(input, DesktopAction::ButtonTwo);
        // The keyboard cannot sense a resting finger, so touch simply follows the press.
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
        // Only the tracked flag is written in controller mode; readers must check it before using
        // the bones.
        if (!_trackedHands) continue;
        const float pinch = _shapes[i].pinch;
        hand.bones = _posed[i].bones;
        hand.capsules = _posed[i].capsules;
        hand.handScale = 1;
        hand.rootPosition = _hands[i].position;
        hand.rootRotation = _hands[i].rotation;
        hand.fingerConfidence.fill(TrackingConfidence::High);
        // Clears every finger first, so that only the index reports a pinch.
        hand.fingerPinchStrength = {};
        hand.fingerPinching = {};
        hand.fingerPinchStrength[static_cast<int>(HandFinger::Index)] = pinch;
        hand.fingerPinching[static_cast<int>(HandFinger::Index)] = pinch > 0.5f;
    }

    // The device layer: the headset always, the controllers while they are in use. Controllers
    // that come back get new ids, as reconnected devices do.
    if (_headsetId == 0) _headsetId = _nextId++;
    // An id of 0 means not connected. The first poll with controllers hands out 1 to the headset
    // and 2 and 3 to the controllers; after a spell of tracked hands they return as 4 and 5.
    for (int i = 0; i < 2; ++i) {
        if (_trackedHands) {
            _controllerIds[i] = 0;
        } else if (_controllerIds[i] == 0) {
            _controllerIds[i] = _nextId++;
        }
    }
    // The list is rebuilt on each poll with the headset first, then left and right, so devices are
    // told apart over time by id.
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
    // With tracked hands the loop ends before its first pass and the headset is the only device.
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
