#pragma once

// The scripting side of the project's test runtime: tests link this library and set what the
// headset, controllers and hands do; the OpenXR loader loads the same library through its manifest
// and the backend under test sees it as a real runtime. Poses are OpenXR's (right-handed, metres)
// in the stage space.

#include <cstdint>
#include <string>
#include <vector>

#include <openxr/openxr.h>

namespace testxr {

struct HandInput {
    bool active = true;
    XrPosef grip{{0, 0, 0, 1}, {0, 0, 0}};
    XrPosef aim{{0, 0, 0, 1}, {0, 0, 0}};
    XrVector3f linearVelocity{0, 0, 0};
    XrVector3f angularVelocity{0, 0, 0};  // radians per second
    float trigger = 0;
    float squeeze = 0;
    bool buttonLower = false;  // A on the right, X on the left
    bool buttonUpper = false;  // B, Y
    bool menu = false;
    bool thumbstickClick = false;
    bool triggerTouch = false;
    bool thumbstickTouch = false;
    XrVector2f thumbstick{0, 0};
};

struct HandJoints {
    bool tracked = false;
    XrPosef joints[XR_HAND_JOINT_COUNT_EXT]{};
    float radii[XR_HAND_JOINT_COUNT_EXT]{};
    // With the aim extension offered: its pinch strengths (index, middle, ring, little).
    float aimPinch[4]{};
};

struct Haptic {
    int hand = 0;  // 0 left, 1 right
    bool stop = false;
    float amplitude = 0;
    float frequency = 0;
    std::int64_t durationNanoseconds = 0;
};

struct Script {
    // What the runtime offers.
    bool offerHeadless = true;
    bool offerHandTracking = true;
    bool offerHandAim = false;
    std::string runtimeName = "Ballpoint Test Runtime";
    std::string systemName = "Test Headset";
    std::uint32_t vendorId = 0x7e57;
    // "/interaction_profiles/..." the controllers report, when the application suggested it.
    std::string interactionProfile = "/interaction_profiles/khr/simple_controller";

    std::uint32_t viewWidth = 320;
    std::uint32_t viewHeight = 240;
    std::int64_t framePeriodNanoseconds = 50'000'000;  // 20 Hz
    float eyeSeparation = 0.064f;
    // Asymmetric per eye, radians: left, right, up, down.
    XrFovf fov[2] = {{-0.9f, 0.7f, 0.8f, -0.75f}, {-0.7f, 0.9f, 0.8f, -0.75f}};
    float localFloorHeight = 1.5f;  // the local space's origin above the stage's

    // The runtime ends the session on its own after this many submitted frames (0: never). Read
    // from BALLPOINT_TEST_XR_EXIT_AFTER_FRAMES when an instance is made, for runs of the game.
    std::int64_t exitAfterFrames = 0;

    XrPosef head{{0, 0, 0, 1}, {0, 1.6f, 0}};
    HandInput hands[2];
    HandJoints handJoints[2];
};

// The script the runtime reads on every call. Reset gives the defaults and forgets every instance.
Script& CurrentScript();
void ResetRuntime();

// Session state changes the runtime makes on its own, delivered by the next polls.
void LoseFocus();
void RegainFocus();
void RequestExit();  // the runtime ends the session: stopping, then exiting once it has ended
void LoseSession();  // loss pending
// The controllers changed: the application hears of it and reads the script's profile again.
void ChangeProfiles();

// What the application did.
const std::vector<XrSessionState>& StatesSent();
const std::vector<Haptic>& Haptics();
std::int64_t FramesEnded();
std::int64_t FrameCallsRefused();
// The image of one eye as last submitted (RGBA, row 0 at the bottom); empty before any.
struct EyeImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
const EyeImage& SubmittedImage(int eye);

// Writes a manifest naming this library and points XR_RUNTIME_JSON at it.
void InstallManifest(const std::string& manifestPath);

}  // namespace testxr
