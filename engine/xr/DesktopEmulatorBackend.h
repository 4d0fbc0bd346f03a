#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/xr/DesktopInputState.h"
#include "engine/xr/HandPose.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/TrackedHandState.h"
#include "engine/xr/XRBackend.h"

namespace ballpoint {

class SceneManager;

// While a hand draws, where its fingertip may go: anywhere under the cursor at the wheel's depth,
// or only on a plane through the stroke's start, level with the floor or facing the player.
enum class DesktopDrawingAid : std::uint8_t { Off, Horizontal, Facing };

struct DesktopEmulatorSettings {
    Vector3 startHeadPosition{0, 1.6f, 0};  // tracking space, floor origin
    float startPitch = 35.0f;               // degrees down, so that a table before the player is in view
    float moveSpeed = 1.5f;                 // m/s
    float turnSpeed = 90.0f;                // degrees/s
    float lookSpeed = 60.0f;                // degrees/s
    float maximumPitch = 80.0f;
    float minimumHeadHeight = 0.3f;
    float maximumHeadHeight = 2.2f;
    float handDistance = 0.45f;  // of the fingertip from the eyes, along the view
    float minimumHandDistance = 0.15f;
    float maximumHandDistance = 0.9f;
    float wheelStep = 0.02f;       // metres per wheel notch
    float fineWheelStep = 0.005f;  // with FineDepth held
    // The view's vertical angle, as the head camera draws it: the cursor stays on the fingertip
    // at any window shape.
    float verticalFieldOfView = 60.0f;
    // The fingertip on the controller, in the controller's frame: the cursor places this point.
    // Tracked hands are placed by their index tip instead.
    Vector3 fingertipOffset{0, 0, 0.05f};
    // How the right hand is held against the view (Euler degrees; the left hand mirrors it):
    // pointing up and inward, so that the hand sits below and beside its fingertip on the screen
    // instead of hiding it.
    Vector3 handTilt{-40, -20, 0};
    // A held stick key tilts the stick fully over this many seconds; let go, it springs back.
    float stickRampTime = 0.3f;
    // A held stick moves this many times a second (tilting further, or trembling by stickTremor
    // once fully tilted), as under a hand: the game pushes the ball at every change of the stick,
    // so this sets how hard a held key steers.
    float stickMovesPerSecond = 8.0f;
    float stickTremor = 0.01f;
    float refreshRate = 60.0f;
};

// Plays the headset on a desktop: keyboard and mouse (DesktopInputState, from the window) drive a
// head and two hands, reported through both the XR device layer and the headset runtime, as
// controllers or as tracked hands. DesktopKeyMap says which key does what. The cursor places the
// active hand's fingertip (not the hand) on its ray at the wheel's depth, so what the player points
// at is where drawing and pressing happen. Velocities come from the change of pose over the frame;
// angular velocities are in degrees per second.
class DesktopEmulatorBackend final : public XRBackend {
public:
    static constexpr const char* RUNTIME_NAME = "Desktop Emulator";
    static constexpr const char* HEADSET_NAME = "Desktop Emulator Headset";
    static constexpr const char* LEFT_CONTROLLER_NAME = "Desktop Emulator Controller - Left";
    static constexpr const char* RIGHT_CONTROLLER_NAME = "Desktop Emulator Controller - Right";
    static constexpr const char* MANUFACTURER = "Ballpoint";

    // The active tracked hand's shapes: the grip makes a fist, the pose keys point with the thumb
    // up or down, else the hand is open; the trigger's pinch closes thumb and index on top. The
    // finger poses under content/data/poses/ were measured on these.
    static constexpr HandPose FIST{{1, 1, 1, 1, 1}, 0};
    static constexpr HandPose POINT_THUMB_UP{{0, 0, 1, 1, 1}, 0};
    static constexpr HandPose POINT_THUMB_DOWN{{1, 0, 1, 1, 1}, 0};

    explicit DesktopEmulatorBackend(DesktopEmulatorSettings settings = {});

    // This frame's keyboard and mouse; kept until set again.
    void SetInput(const DesktopInputState& input) { _input = input; }
    // Asked at every poll instead, when set (the window fills it in its own input phase).
    void SetInputSource(std::function<DesktopInputState()> source) { _source = std::move(source); }

    void Poll(XRFrameState& state, float deltaTime) override;

    Handedness ActiveHand() const { return _activeHand; }
    bool UsesTrackedHands() const { return _trackedHands; }
    DesktopDrawingAid DrawingAid() const { return _drawingAid; }
    // Puts the head back at its start, looking at `target` (tracking space) when given, else
    // ahead at the start pitch; the hands return to their rest places, with the fingertips a
    // little short of the target's distance. For a new scene.
    void ResetView(std::optional<Vector3> target = std::nullopt);
    // From now on every scene load resets the view, toward the scene's DesktopStartView.
    void ResetViewOnSceneLoads(SceneManager& scenes);
    Vector3 HeadPosition() const { return _headPosition; }
    Quaternion HeadRotation() const;
    // Tracking-space position of that hand as of the last poll.
    Vector3 HandPosition(Handedness hand) const { return _hands[Index(hand)].position; }
    // Tracking-space position of that hand's fingertip (fingertipOffset on a controller, the index tip
    // of a tracked hand).
    Vector3 FingertipPosition(Handedness hand) const;
    const DesktopEmulatorSettings& Settings() const { return _settings; }
    // That hand's rotation against the head (handTilt, mirrored for the left hand).
    Quaternion HandTilt(Handedness hand) const;

private:
    struct Hand {
        Vector3 tip;  // the fingertip, in head space
        float distance = 0;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 angularVelocity;
    };

    static int Index(Handedness hand) { return hand == Handedness::Left ? 0 : 1; }
    // Where the cursor's point lies on that hand (0 left, 1 right), in the hand's frame.
    Vector3 FingertipOnHand(int hand) const;
    void Steer(const DesktopInputState& input, float deltaTime);
    void PlaceActiveFingertip(const DesktopInputState& input);
    void SteerStick(const DesktopInputState& input, float deltaTime);
    void UpdatePoses(float deltaTime);
    void Write(XRFrameState& state, const DesktopInputState& input);

    DesktopEmulatorSettings _settings;
    DesktopInputState _input;
    DesktopInputState _previousInput;
    std::function<DesktopInputState()> _source;
    Vector3 _headPosition;
    float _yaw = 0;
    float _pitch = 0;
    Vector3 _headVelocity;
    Vector3 _headAngularVelocity;
    Quaternion _previousHeadRotation;
    Handedness _activeHand = Handedness::Right;
    bool _trackedHands = false;
    Hand _hands[2];
    // This frame's shape of each tracked hand, and its bones and capsules in that shape.
    HandPose _shapes[2]{};
    TrackedHandState _posed[2];
    DesktopDrawingAid _drawingAid = DesktopDrawingAid::Off;
    // The plane of the stroke being drawn with the aid on, in tracking space.
    bool _onPlane = false;
    Vector3 _planePoint;
    Vector3 _planeNormal;
    Vector2 _stick;
    bool _tremble = false;
    float _sinceStickMoved = 0;
    std::uint32_t _nextId = 1;
    std::uint32_t _headsetId = 0;
    std::uint32_t _controllerIds[2] = {0, 0};
    Subscription _sceneLoaded;
};

}  // namespace ballpoint
