/*
 * Runs the engine through whole OpenXR sessions against the scripted test runtime and checks what
 * reaches the game: session states, quit requests, frame timing and focus notices. Each test sets
 * the script on a fresh rig, opens it, and steps the world until the wanted state arrives. After
 * that it provokes a change through the testxr calls and steps again, because the runtime only
 * queues state changes and the backend learns of them by polling. Results are read from both ends,
 * the engine's XR state and the runtime's own records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/XRDevices.h"
#include "engine/xr/XRModule.h"
#include "tests/openxr/OpenXRRig.h"

namespace ballpoint {
namespace {

// A braced list with commas would be split into several arguments by EXPECT_EQ. Inside this call's
// parentheses it stays one argument.
std::vector<XrSessionState> Expected(std::initializer_list<XrSessionState> states) { return states; }

TEST(OpenXRSessionTest, GoesFromIdleToFocusedAndEndsOnTheRuntimesExit) {
    OpenXRRig rig;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    EXPECT_EQ(testxr::StatesSent(), Expected({XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY, XR_SESSION_STATE_SYNCHRONIZED,
                                              XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED}));
    EXPECT_FALSE(rig.World().GetEngine().QuitRequested());
    rig.World().Step(3);
    EXPECT_GT(testxr::FramesEnded(), 0);

    testxr::RequestExit();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Exiting));
    // Exit walks back through Visible and Synchronized before Stopping. The last Idle and Exiting
    // are queued by the runtime only once the session has been ended, so they also show that the
    // backend ended it.
    EXPECT_EQ(testxr::StatesSent(),
              Expected({XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY, XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE,
                        XR_SESSION_STATE_FOCUSED, XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED,
                        XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_IDLE, XR_SESSION_STATE_EXITING}));
    EXPECT_TRUE(rig.World().GetEngine().QuitRequested());
}

TEST(OpenXRSessionTest, ALostSessionQuits) {
    OpenXRRig rig;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    testxr::LoseSession();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::LossPending));
    EXPECT_TRUE(rig.World().GetEngine().QuitRequested());
}

TEST(OpenXRSessionTest, FramesArePacedByTheRuntime) {
    OpenXRRig rig;
    // 50,000,000 ns is 0.05 s a frame, which is the expected delta time, and 1 / 0.05 gives the 20
    // Hz refresh rate.
    rig.Script().framePeriodNanoseconds = 50'000'000;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    EXPECT_FLOAT_EQ(rig.World().GetEngine().Time().unscaledDeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(rig.Xr().State().displayRefreshRate, 20.0f);
}

TEST(OpenXRSessionTest, AHeadlessSessionMakesNoFrameCalls) {
    OpenXRRig rig(false);
    ASSERT_TRUE(rig.Open()) << rig.Error();
    EXPECT_TRUE(rig.Headset().IsHeadless());
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step(5);
    // The runtime counts every frame call made on a headless instance, so zero means none was
    // attempted, not merely that none succeeded.
    EXPECT_EQ(testxr::FrameCallsRefused(), 0);
    EXPECT_EQ(testxr::FramesEnded(), 0);
    EXPECT_TRUE(rig.Xr().State().views.empty());
    EXPECT_TRUE(rig.Xr().State().xrDeviceActive);
}

TEST(OpenXRSessionTest, WithoutGraphicsARuntimeThatCannotRunHeadlessIsRefused) {
    OpenXRRig rig(false);
    rig.Script().offerHeadless = false;
    EXPECT_FALSE(rig.Open());
    EXPECT_NE(rig.Error().find("graphics"), std::string::npos) << rig.Error();
}

// Focus notices as the game hears them, in order.
struct FocusNotices {
    std::vector<std::string> heard;
    Subscription subscriptions[4];
    // The handlers capture this, so the object has to stay where it was built while they are
    // subscribed.
    FocusNotices() {
        subscriptions[0] = HeadsetRuntime::inputFocusLost.Subscribe([this] { heard.push_back("input lost"); });
        subscriptions[1] = HeadsetRuntime::inputFocusAcquired.Subscribe([this] { heard.push_back("input acquired"); });
        subscriptions[2] = HeadsetRuntime::vrFocusLost.Subscribe([this] { heard.push_back("vr lost"); });
        subscriptions[3] = HeadsetRuntime::headsetUnmounted.Subscribe([this] { heard.push_back("unmounted"); });
    }
};

TEST(OpenXRSessionTest, LostFocusIsNoticedAndTheControllersGoQuietUntilItComesBack) {
    OpenXRRig rig;
    rig.Script().interactionProfile = "/interaction_profiles/oculus/touch_controller";
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.Script().hands[1].trigger = 0.8f;
    rig.World().Step();
    // Subscribed only after focus was reached, so the first acquisition is not among the notices
    // heard.
    FocusNotices notices;
    const InputDevice right = XRDevices::FirstDeviceWith(XRDeviceCharacteristics::Right | XRDeviceCharacteristics::Controller);
    float trigger = 0;
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::Trigger, trigger));
    EXPECT_FLOAT_EQ(trigger, 0.8f);
    EXPECT_TRUE(rig.Xr().State().runtime.inputFocus);

    testxr::LoseFocus();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Visible));
    EXPECT_EQ(notices.heard, std::vector<std::string>{"input lost"});
    EXPECT_FALSE(rig.Xr().State().runtime.inputFocus);
    EXPECT_TRUE(rig.Xr().State().runtime.vrFocus);
    // The script still holds the trigger at 0.8. The zero comes from the lost focus, as the
    // runtime reports input only while Focused.
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::Trigger, trigger));
    EXPECT_FLOAT_EQ(trigger, 0.0f);

    testxr::RegainFocus();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    EXPECT_EQ(notices.heard, (std::vector<std::string>{"input lost", "input acquired"}));
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::Trigger, trigger));
    EXPECT_FLOAT_EQ(trigger, 0.8f);
}

}  // namespace
}  // namespace ballpoint
