/*
 * Checks the static HeadsetRuntime queries against a simulated headset whose state the tests write
 * by hand. The path is the same in each test: fill in the backend's runtime state, call
 * world.Step() so that it is polled, then ask HeadsetRuntime or the XR module what came out. A
 * write that no Step follows is not yet visible to the queries. The tests cover how buttons, axes
 * and touches map to controllers, the edges between two polls, tracked hands, vibration and the
 * focus and mount events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/MathPrint.h"
#include "engine/xr/HeadsetRuntime.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using RC = RuntimeController;
using Set = std::function<void(HeadsetRuntimeState&)>;

// Sets up the usual starting point: both controllers present and the pair active, so that
// RC::Active, and a query that names no controller, resolve to the left and right together. Call
// it before the Step whose results matter. A test that wants another active controller overwrites
// activeController afterwards.
void ConnectBoth(HeadsetRuntimeState& runtime) {
    runtime.leftController.connected = runtime.rightController.connected = true;
    runtime.activeController = RC::Touch;
}

// The same physical button answers to different names depending on which controllers are asked.
// The left buttonOne is Three when the pair is asked but One when only LTouch is asked, and it is
// then no longer Three. Primary and secondary behave alike: in the pair, left is primary and right
// is secondary, while a single controller is primary and has no secondary.
TEST(HeadsetRuntimeTest, ButtonsMapToControllersByTheQueriedControllers) {
    struct Case {
        const char* name;
        Set press;
        RuntimeButton button;
        RC controller;
        bool held;
    };
    auto x = [](HeadsetRuntimeState& r) { r.leftController.buttonOne = true; };
    auto a = [](HeadsetRuntimeState& r) { r.rightController.buttonOne = true; };
    auto b = [](HeadsetRuntimeState& r) { r.rightController.buttonTwo = true; };
    auto leftStick = [](HeadsetRuntimeState& r) { r.leftController.thumbstickClick = true; };
    // The two grip values straddle the press point: 0.5 counts as held and 0.49 does not, so the
    // comparison includes 0.5 itself.
    auto rightGrip = [](HeadsetRuntimeState& r) { r.rightController.handTrigger = 0.5f; };
    auto rightGripLow = [](HeadsetRuntimeState& r) { r.rightController.handTrigger = 0.49f; };
    auto start = [](HeadsetRuntimeState& r) { r.startButton = true; };
    const Case cases[] = {
        {"X is Three of both", x, RuntimeButton::Three, RC::Active, true},
        {"X is not One of both", x, RuntimeButton::One, RC::Active, false},
        {"X is One of the left alone", x, RuntimeButton::One, RC::LTouch, true},
        {"the left alone has no Three", x, RuntimeButton::Three, RC::LTouch, false},
        {"A is One of both", a, RuntimeButton::One, RC::Touch, true},
        {"A is One of the right alone", a, RuntimeButton::One, RC::RTouch, true},
        {"B is Two of both", b, RuntimeButton::Two, RC::Active, true},
        {"the left stick is primary of both", leftStick, RuntimeButton::PrimaryThumbstick, RC::Active, true},
        {"the left stick is not secondary", leftStick, RuntimeButton::SecondaryThumbstick, RC::Active, false},
        {"a single controller is its own primary", rightGrip, RuntimeButton::PrimaryHandTrigger, RC::RTouch, true},
        {"a single controller has no secondary", rightGrip, RuntimeButton::SecondaryHandTrigger, RC::RTouch, false},
        {"the right grip is secondary of both", rightGrip, RuntimeButton::SecondaryHandTrigger, RC::Active, true},
        {"a trigger is held from the press point on", rightGripLow, RuntimeButton::SecondaryHandTrigger, RC::Active, false},
        {"Start belongs to no controller", start, RuntimeButton::Start, RC::LTouch, true},
        {"Start answers even None", start, RuntimeButton::Start, RC::None, true},
        {"None reaches no controller", a, RuntimeButton::One, RC::None, false},
    };
    for (const Case& c : cases) {
        // Each case gets a world and a backend of its own, because the press functions only switch
        // inputs on and a press left over from an earlier row would falsify the next one.
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        ConnectBoth(xr.backend.State().runtime);
        c.press(xr.backend.State().runtime);
        world.Step();
        EXPECT_EQ(HeadsetRuntime::IsHeld(c.button, c.controller), c.held) << c.name;
    }
}

// Plays one trigger pull poll by poll. Going from 0.0 to 0.7 gives the down edge, 0.7 to 0.9 stays
// held without an edge, 0.9 to 0.3 gives the up edge, and a second poll at 0.3 gives nothing.
// Touch has its own flag and its own edges, independent of how far the trigger is pulled.
TEST(HeadsetRuntimeTest, EdgesCompareThisPollWithThePreviousOne) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    HeadsetRuntimeState& runtime = xr.backend.State().runtime;
    ConnectBoth(runtime);
    struct Frame {
        float trigger;
        bool touched;
        bool held, down, up;
        bool touchDown, touchUp;
    };
    const Frame frames[] = {
        {0.0f, false, false, false, false, false, false},
        {0.7f, true, true, true, false, true, false},
        {0.9f, true, true, false, false, false, false},
        {0.3f, false, false, false, true, false, true},
        {0.3f, false, false, false, false, false, false},
    };
    int index = 0;
    for (const Frame& f : frames) {
        runtime.rightController.indexTrigger = f.trigger;
        runtime.rightController.touchIndexTrigger = f.touched;
        world.Step();
        // The queries name no controller, so they ask the active pair, in which the right trigger
        // is the secondary one.
        EXPECT_EQ(HeadsetRuntime::IsHeld(RuntimeButton::SecondaryIndexTrigger), f.held) << "frame " << index;
        EXPECT_EQ(HeadsetRuntime::WentDown(RuntimeButton::SecondaryIndexTrigger), f.down) << "frame " << index;
        EXPECT_EQ(HeadsetRuntime::WentUp(RuntimeButton::SecondaryIndexTrigger), f.up) << "frame " << index;
        EXPECT_EQ(HeadsetRuntime::TouchWentDown(RuntimeTouch::SecondaryIndexTrigger), f.touchDown) << "frame " << index;
        EXPECT_EQ(HeadsetRuntime::TouchWentUp(RuntimeTouch::SecondaryIndexTrigger), f.touchUp) << "frame " << index;
        ++index;
    }
}

// Analog values follow the same primary and secondary rule as buttons. Left and right get
// different values here, so an answer taken from the wrong side shows up at once.
TEST(HeadsetRuntimeTest, AxesAndNearTouchesFollowThePrimaryAndSecondaryRule) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    HeadsetRuntimeState& runtime = xr.backend.State().runtime;
    ConnectBoth(runtime);
    runtime.leftController.thumbstick = {-0.5f, 0.25f};
    runtime.rightController.thumbstick = {1, 0};
    runtime.leftController.indexTrigger = 0.4f;
    runtime.rightController.handTrigger = 0.6f;
    runtime.leftController.nearThumbButtons = true;
    runtime.rightController.nearIndexTrigger = true;
    world.Step();

    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis2D::PrimaryThumbstick), (Vector2{-0.5f, 0.25f}));
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis2D::SecondaryThumbstick), (Vector2{1, 0}));
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis2D::PrimaryThumbstick, RC::RTouch), (Vector2{1, 0}));
    // A single controller has no secondary stick, so this is zero even though the right stick
    // itself is at (1, 0).
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis2D::SecondaryThumbstick, RC::RTouch), Vector2::Zero());
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryIndexTrigger), 0.4f);
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis1D::SecondaryHandTrigger), 0.6f);
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryHandTrigger, RC::RTouch), 0.6f);
    EXPECT_TRUE(HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryThumbButtons, RC::LTouch));
    EXPECT_FALSE(HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryThumbButtons, RC::RTouch));
    EXPECT_TRUE(HeadsetRuntime::IsNearTouched(RuntimeNearTouch::PrimaryIndexTrigger, RC::RTouch));
    EXPECT_TRUE(HeadsetRuntime::IsNearTouched(RuntimeNearTouch::SecondaryIndexTrigger));

    // Only the connected flag changes. The left trigger still stands at 0.4 and activeController
    // is still Touch, so the zero and the new primary below can come only from the connection
    // check.
    runtime.leftController.connected = false;
    world.Step();
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis1D::PrimaryIndexTrigger, RC::LTouch), 0.0f)
        << "a disconnected controller reads nothing";
    EXPECT_EQ(HeadsetRuntime::Axis(RuntimeAxis2D::PrimaryThumbstick), (Vector2{1, 0}))
        << "with one controller left, it is the primary";
}

// Controllers and hands can be present together. With Hands active, a query for the active
// controller finds no button One, yet the right controller's pressed button can still be read by
// naming RTouch.
TEST(HeadsetRuntimeTest, TrackedHandsAreTheActiveControllerWithoutFaceButtons) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    HeadsetRuntimeState& runtime = xr.backend.State().runtime;
    ConnectBoth(runtime);
    runtime.rightController.buttonOne = true;
    runtime.activeController = RC::Hands;
    runtime.handTrackingEnabled = true;
    runtime.backButton = true;
    runtime.version = "33.0";
    xr.backend.SetHandTracked(Handedness::Right, true);
    world.Step();

    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RC::Hands);
    EXPECT_TRUE(HeadsetRuntime::IsHandTrackingEnabled());
    EXPECT_FALSE(HeadsetRuntime::IsHeld(RuntimeButton::One)) << "the active hands have no A";
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::One, RC::RTouch));
    // The back button was set before the only Step, so being held at that poll is enough to count
    // as going down.
    EXPECT_TRUE(HeadsetRuntime::WentDown(RuntimeButton::Back));
    // Both touch controllers count as connected although the hands are active. Of the hands only
    // the tracked right one is added, so the result is a mask of three bits, not the active
    // controller alone.
    EXPECT_EQ(HeadsetRuntime::GetConnectedControllers(), RC::Touch | RC::RHand);
    EXPECT_TRUE(HeadsetRuntime::GetHand(Handedness::Right).tracked);
    EXPECT_FALSE(HeadsetRuntime::GetHand(Handedness::Left).tracked);
    EXPECT_EQ(HeadsetRuntime::Version(), "33.0");
    EXPECT_STREQ(RuntimeControllerName(HeadsetRuntime::GetActiveController()), "Hands");
}

// Checks that each hand keeps its own last vibration: the active pair sets both, and a later call
// for LTouch clears the left without touching the right.
TEST(HeadsetRuntimeTest, VibrationIsKeptPerTouchController) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    ConnectBoth(xr.backend.State().runtime);
    world.Step();

    HeadsetRuntime::SetControllerVibration(1, 0.5f, RC::Active);
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), (Vector2{1, 0.5f}));
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Right), (Vector2{1, 0.5f}));
    HeadsetRuntime::SetControllerVibration(0, 0, RC::LTouch);
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), Vector2::Zero());
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Right), (Vector2{1, 0.5f}));
    // Two calls leave three entries at the backend, which fits the call for the active pair being
    // sent once for each hand. The last entry belongs to the LTouch call.
    ASSERT_EQ(xr.backend.Vibrations().size(), 3u);
    EXPECT_EQ(xr.backend.Vibrations()[2].controller, RC::LTouch);
}

// A timed vibration needs nobody to stop it; of two on one controller the first to end stops it.
TEST(HeadsetRuntimeTest, ATimedVibrationStopsItselfAndTheFirstToEndStopsTheController) {
    // Steps of 0.1 s. The durations 0.35 and 0.95 end between two steps, so rounding in the summed
    // time cannot move an end to a neighbouring step.
    TestWorld world(0.1f, 0.1f);
    SimulatedXR xr(world.GetEngine());
    ConnectBoth(xr.backend.State().runtime);
    world.Step();

    HeadsetRuntime::VibrateControllerFor(1, 0.5f, 0.35f, RC::RTouch);
    HeadsetRuntime::VibrateControllerFor(2, 0.7f, 1.0f, RC::RTouch);
    HeadsetRuntime::VibrateControllerFor(1, 0.2f, 0.95f, RC::LTouch);
    // At 0.3 s both right-hand vibrations are still running, and the later call's values (2, 0.7)
    // are the ones in force.
    world.Step(3);
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Right), (Vector2{2, 0.7f}));
    world.Step();
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Right), Vector2::Zero()) << "the shorter one ended at 0.35 s";
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), (Vector2{1, 0.2f}));
    // Nine steps make 0.9 s, still short of the left hand's 0.95; the tenth reaches 1.0 s and
    // stops it. The right hand's earlier stop has not affected it.
    world.Step(5);
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), (Vector2{1, 0.2f}));
    world.Step();
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), Vector2::Zero());
}

// Six subscribers write to one list, so the test checks which events fire, how often and in which
// order.
TEST(HeadsetRuntimeTest, FocusAndMountChangesAreAnnouncedOnce) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    std::vector<std::string> heard;
    // Builds a callback that appends a fixed text. The list is captured by reference, so it is
    // declared before the subscriptions and outlives them.
    auto note = [&heard](const char* what) { return [&heard, what] { heard.emplace_back(what); }; };
    Subscription s1 = HeadsetRuntime::inputFocusLost.Subscribe(note("input lost"));
    Subscription s2 = HeadsetRuntime::inputFocusAcquired.Subscribe(note("input acquired"));
    Subscription s3 = HeadsetRuntime::vrFocusLost.Subscribe(note("vr lost"));
    Subscription s4 = HeadsetRuntime::vrFocusAcquired.Subscribe(note("vr acquired"));
    Subscription s5 = HeadsetRuntime::headsetUnmounted.Subscribe(note("unmounted"));
    Subscription s6 = HeadsetRuntime::headsetMounted.Subscribe(note("mounted"));
    HeadsetRuntimeState& runtime = xr.backend.State().runtime;

    world.Step();
    // The first poll only supplies the state to compare with; it announces nothing.
    EXPECT_TRUE(heard.empty());
    runtime.inputFocus = false;
    runtime.headsetMounted = false;
    // Two steps with the same lost state must give one announcement each, because events follow a
    // change and not the state itself.
    world.Step(2);
    EXPECT_THAT(heard, ::testing::ElementsAre("input lost", "unmounted"));
    heard.clear();
    runtime.inputFocus = true;
    runtime.vrFocus = false;
    runtime.headsetMounted = true;
    world.Step();
    // ElementsAre also checks the order: within one poll input focus comes first, then VR focus,
    // then mounting.
    EXPECT_THAT(heard, ::testing::ElementsAre("input acquired", "vr lost", "mounted"));
}

}  // namespace
}  // namespace ballpoint
