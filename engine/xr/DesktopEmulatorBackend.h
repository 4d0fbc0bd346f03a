#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/xr/DesktopInputState.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/XRBackend.h"

namespace ballpoint {

struct DesktopEmulatorSettings {
    Vector3 startHeadPosition{0, 1.6f, 0};  // tracking space, floor origin
    float startPitch = 0;                   // degrees, down is positive
    float moveSpeed = 1.5f;                 // m/s
    float turnSpeed = 90.0f;                // degrees/s
    float lookSpeed = 60.0f;                // degrees/s
    float maximumPitch = 80.0f;
    float minimumHeadHeight = 0.3f;
    float maximumHeadHeight = 2.2f;
    float handDistance = 0.45f;  // from the eyes, along the view
    float minimumHandDistance = 0.15f;
    float maximumHandDistance = 0.9f;
    float wheelStep = 0.05f;  // metres per wheel notch
    // Half the view's width and height at one metre: where the window's edges are.
    float halfViewWidth = 1.0f;
    float halfViewHeight = 0.6f;
    float refreshRate = 60.0f;
};

// Plays the headset on a desktop: keyboard and mouse (DesktopInputState, from the window) drive a
// head and two hands, reported through both the XR device layer and the headset runtime, as
// controllers or as tracked hands. DesktopKeyMap says which key does what. Velocities come from
// the change of pose over the frame; angular velocities are in degrees per second.
class DesktopEmulatorBackend final : public XRBackend {
public:
    static constexpr const char* RUNTIME_NAME = "Desktop Emulator";
    static constexpr const char* HEADSET_NAME = "Desktop Emulator Headset";
    static constexpr const char* LEFT_CONTROLLER_NAME = "Desktop Emulator Controller - Left";
    static constexpr const char* RIGHT_CONTROLLER_NAME = "Desktop Emulator Controller - Right";
    static constexpr const char* MANUFACTURER = "Ballpoint";

    explicit DesktopEmulatorBackend(DesktopEmulatorSettings settings = {});

    // This frame's keyboard and mouse; kept until set again.
    void SetInput(const DesktopInputState& input) { _input = input; }
    // Asked at every poll instead, when set (the window fills it in its own input phase).
    void SetInputSource(std::function<DesktopInputState()> source) { _source = std::move(source); }

    void Poll(XRFrameState& state, float deltaTime) override;

    Handedness ActiveHand() const { return _activeHand; }
    bool UsesTrackedHands() const { return _trackedHands; }
    Vector3 HeadPosition() const { return _headPosition; }
    Quaternion HeadRotation() const;
    // Tracking-space position of that hand as of the last poll.
    Vector3 HandPosition(Handedness hand) const { return _hands[Index(hand)].position; }

private:
    struct Hand {
        Vector3 offset;  // in head space
        float distance = 0;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 angularVelocity;
    };

    static int Index(Handedness hand) { return hand == Handedness::Left ? 0 : 1; }
    void Steer(const DesktopInputState& input, float deltaTime);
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
    std::uint32_t _nextId = 1;
    std::uint32_t _headsetId = 0;
    std::uint32_t _controllerIds[2] = {0, 0};
};

}  // namespace ballpoint
