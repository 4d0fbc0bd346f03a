/*
 * Checks what the game reads through XRDevices, InputDevice and HeadsetRuntime when a scripted
 * OpenXR runtime supplies the input. The usual path is to fill the rig's script, open the rig,
 * step until the session is focused and step once more, so that a frame is polled with the focus
 * already held. The cases cover device names and axes, units and handedness, buttons, haptics, a
 * change of controller and the tracking origin. Later changes to the script or the origin mode are
 * likewise read after a further step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/InputDevice.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/XRDevices.h"
#include "engine/xr/XRModule.h"
#include "tests/openxr/OpenXRRig.h"

namespace ballpoint {
namespace {

// Asks for both flags together, so the headset or a device of the other side cannot match.
InputDevice Controller(XRDeviceCharacteristics side) {
    return XRDevices::FirstDeviceWith(side | XRDeviceCharacteristics::Controller);
}

// Compares by component with a tolerance, because the conversions of rotation and units leave
// rounding errors that exact equality would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// One controller profile and the names expected from it. Where vendorId is 0 the expected headset
// maker is the vendor part of the profile path, as written there: "valve" for
// /interaction_profiles/valve/index_controller. The two rows with an id expect a capitalised maker
// name instead.
struct ProfileRow {
    const char* name;
    const char* profile;
    std::uint32_t vendorId;
    const char* headsetMaker;
    const char* rightName;
    const char* controllerMaker;
    bool touchPadIsPrimary;  // the stick comes on the secondary axis
};

class OpenXRProfileTest : public testing::TestWithParam<ProfileRow> {};

// What the device detection reads: names and makers from the system and the profile, and where
// the stick lands.
TEST_P(OpenXRProfileTest, NamesMakersAndAxesFollowTheProfile) {
    const ProfileRow& row = GetParam();
    OpenXRRig rig(false);
    rig.Script().interactionProfile = row.profile;
    rig.Script().vendorId = row.vendorId;
    rig.Script().systemName = "Oculus Quest 2";
    // The two axes differ in size and sign, so swapped or inverted axes would show up.
    rig.Script().hands[1].thumbstick = {0.25f, -0.5f};
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();

    const InputDevice headset = XRDevices::FirstDeviceWith(XRDeviceCharacteristics::HeadMounted);
    EXPECT_EQ(headset.Name(), "Oculus Quest 2");
    EXPECT_EQ(headset.Manufacturer(), row.headsetMaker);
    const InputDevice right = Controller(XRDeviceCharacteristics::Right);
    EXPECT_EQ(right.Name(), row.rightName);
    EXPECT_EQ(right.Manufacturer(), row.controllerMaker);
    EXPECT_EQ(XRDevices::LoadedRuntimeName(), "Ballpoint Test Runtime");
    Vector2 stick;
    // The Index row expects the stick on the secondary axis, while the other three expect it on
    // the primary one.
    const XRUsage stickUsage = row.touchPadIsPrimary ? XRUsage::Secondary2DAxis : XRUsage::Primary2DAxis;
    ASSERT_TRUE(right.TryGetFeatureValue(stickUsage, stick));
    EXPECT_FLOAT_EQ(stick.x, 0.25f);
    EXPECT_FLOAT_EQ(stick.y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, OpenXRProfileTest,
    testing::Values(
        ProfileRow{"Touch", "/interaction_profiles/oculus/touch_controller", 0x2833, "Oculus", "Touch Controller - Right",
                   "Oculus", false},
        ProfileRow{"Index", "/interaction_profiles/valve/index_controller", 0, "valve", "Knuckles Controller - Right",
                   "valve", true},
        ProfileRow{"Vive", "/interaction_profiles/htc/vive_controller", 0x0BB4, "HTC", "Wand Controller - Right", "HTC",
                   false},
        ProfileRow{"Motion", "/interaction_profiles/microsoft/motion_controller", 0, "microsoft",
                   "Motion Controller - Right", "microsoft", false}),
    [](const testing::TestParamInfo<ProfileRow>& row) { return std::string(row.param.name); });

// The script names no profile here, so this runs on the rig's default one, which the expected name
// shows to be the simple controller. A missing stick must make the read return false rather than
// deliver a zero vector that looks like a centred stick.
TEST(OpenXRInputTest, TheSimpleControllerSelectIsTheTriggerAndHasNoStick) {
    OpenXRRig rig(false);
    rig.Script().hands[0].trigger = 1;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    const InputDevice left = Controller(XRDeviceCharacteristics::Left);
    float trigger = 0;
    ASSERT_TRUE(left.TryGetFeatureValue(XRUsage::Trigger, trigger));
    EXPECT_FLOAT_EQ(trigger, 1.0f);
    Vector2 stick;
    EXPECT_FALSE(left.TryGetFeatureValue(XRUsage::Primary2DAxis, stick));
    EXPECT_EQ(left.Name(), "Simple Controller - Left");
}

// OpenXR is right-handed in radians; the engine left-handed in degrees, and only the boundary
// converts.
TEST(OpenXRInputTest, PosesAndVelocitiesChangeHandednessAndUnitsAtTheBoundary) {
    OpenXRRig rig(false);
    testxr::HandInput& hand = rig.Script().hands[1];
    // The quaternion holds the sine and cosine of half the angle: sin 22.5° = 0.3827 in y and cos
    // 22.5° = 0.9239 in w.
    hand.grip = {{0, 0.38268343f, 0, 0.92387953f}, {0.2f, 1.1f, -0.4f}};  // 45 degrees about +y
    hand.aim = {{0, 0, 0, 1}, {0.2f, 1.15f, -0.45f}};
    hand.linearVelocity = {1, 2, 3};
    // PI radians a second is 180 degrees a second, which makes the unit conversion visible apart
    // from the change of sign.
    hand.angularVelocity = {0, Mathf::PI, 0};
    rig.Script().head = {{0, 0, 0, 1}, {0, 1.7f, 0.1f}};
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();

    const InputDevice right = Controller(XRDeviceCharacteristics::Right);
    Vector3 position, velocity, angular, aim;
    Quaternion rotation;
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::DevicePosition, position));
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::DeviceRotation, rotation));
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::DeviceVelocity, velocity));
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::DeviceAngularVelocity, angular));
    ASSERT_TRUE(right.TryGetFeatureValue(XRUsage::PointerPosition, aim));
    // Positions and linear velocities convert by negating z alone: -0.4 becomes 0.4 here, and the
    // velocity's 3 becomes -3 below.
    ExpectNear(position, {0.2f, 1.1f, 0.4f});
    ExpectNear(aim, {0.2f, 1.15f, 0.45f});
    ExpectNear(velocity, {1, 2, -3});
    // Half a turn a second about up, mirrored: the same turn seen from the other handedness.
    ExpectNear(angular, {0, -180, 0});
    // A right-handed turn of 45 degrees to the left about up is a left-handed one to the left too.
    const Vector3 forward = rotation * Vector3{0, 0, 1};
    // In OpenXR the turn takes forward (0, 0, -1) to (-0.707, 0, -0.707). Negating z gives the
    // engine's (-0.707, 0, 0.707), where 0.707 is the square root of one half.
    ExpectNear(forward, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)});

    Vector3 head;
    ASSERT_TRUE(XRDevices::FirstDeviceWith(XRDeviceCharacteristics::HeadMounted)
                    .TryGetFeatureValue(XRUsage::DevicePosition, head));
    ExpectNear(head, {0, 1.7f, -0.1f});
}

TEST(OpenXRInputTest, ButtonsReachTheRuntimesControllerState) {
    OpenXRRig rig(false);
    rig.Script().interactionProfile = "/interaction_profiles/oculus/touch_controller";
    // The lower and upper buttons mean different things on each hand: lower right is One, upper
    // left is Four, and the left menu button is Start. Leaving the lower left one up lets the
    // check on Three catch a mix-up of hands.
    rig.Script().hands[1].buttonLower = true;
    rig.Script().hands[0].menu = true;
    rig.Script().hands[0].buttonUpper = true;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    // A on the right, Y on the left; X is not held.
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::One, RuntimeController::Touch));
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::Four, RuntimeController::Touch));
    EXPECT_FALSE(HeadsetRuntime::IsHeld(RuntimeButton::Three, RuntimeController::Touch));
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::Start));
    EXPECT_FALSE(HeadsetRuntime::IsHeld(RuntimeButton::Back));
    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RuntimeController::Touch);
}

TEST(OpenXRInputTest, ImpulsesAndVibrationsReachTheRuntime) {
    OpenXRRig rig(false);
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    // Channel 0, strength 0.4, for a quarter of a second, which the runtime must see as
    // 250,000,000 nanoseconds.
    ASSERT_TRUE(Controller(XRDeviceCharacteristics::Left).SendHapticImpulse(0, 0.4f, 0.25f));
    HeadsetRuntime::SetControllerVibration(0.5f, 0.7f, RuntimeController::RTouch);
    // Zero strength has to arrive as a stop of the running vibration, not as a new one with
    // amplitude 0.
    HeadsetRuntime::SetControllerVibration(0, 0, RuntimeController::RTouch);

    const auto& haptics = testxr::Haptics();
    // A fatal check, because the lines below index the first three entries. Their order is the
    // order of the calls: the left impulse, the right vibration, the right stop.
    ASSERT_EQ(haptics.size(), 3u);
    EXPECT_EQ(haptics[0].hand, 0);
    EXPECT_FLOAT_EQ(haptics[0].amplitude, 0.4f);
    EXPECT_EQ(haptics[0].durationNanoseconds, 250'000'000);
    EXPECT_EQ(haptics[1].hand, 1);
    // The amplitude is the second argument of SetControllerVibration, 0.7, and not the 0.5 before
    // it.
    EXPECT_FLOAT_EQ(haptics[1].amplitude, 0.7f);
    EXPECT_FALSE(haptics[1].stop);
    EXPECT_EQ(haptics[2].hand, 1);
    EXPECT_TRUE(haptics[2].stop);
}

TEST(OpenXRInputTest, AControllerThatComesBackIsANewDevice) {
    OpenXRRig rig(false);
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    const InputDevice before = Controller(XRDeviceCharacteristics::Right);
    ASSERT_TRUE(before.IsValid());
    rig.Script().interactionProfile = "/interaction_profiles/oculus/touch_controller";
    // The script has to hold the new profile before the change is announced; the step that follows
    // then brings in the new device.
    testxr::ChangeProfiles();
    rig.World().Step();
    const InputDevice after = Controller(XRDeviceCharacteristics::Right);
    ASSERT_TRUE(after.IsValid());
    EXPECT_NE(before, after);
    // A handle kept from before the change must turn invalid instead of quietly pointing at the
    // new controller, so callers have to look the device up again.
    EXPECT_FALSE(before.IsValid());
    EXPECT_EQ(after.Name(), "Touch Controller - Right");
}

TEST(OpenXRInputTest, TheTrackingOriginPicksTheReferenceSpace) {
    OpenXRRig rig(false);
    rig.Script().localFloorHeight = 1.5f;
    rig.Script().head = {{0, 0, 0, 1}, {0, 1.6f, 0}};
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    // Steps before reading, so that a mode set just before is already in effect in the height
    // returned.
    auto headHeight = [&] {
        rig.World().Step();
        Vector3 head;
        XRDevices::FirstDeviceWith(XRDeviceCharacteristics::HeadMounted).TryGetFeatureValue(XRUsage::DevicePosition, head);
        return head.y;
    };
    EXPECT_NEAR(headHeight(), 1.6f, 1e-5f);
    ASSERT_TRUE(rig.Xr().TrySetTrackingOriginMode(OpenXRBackend::SUBSYSTEM_NAME, TrackingOriginMode::Device));
    // The device origin lies 1.5 above the floor, so a head at 1.6 reads 1.6 - 1.5 = 0.1. The
    // first reading shows that the session starts out with the floor origin, and the last that
    // switching back restores it.
    EXPECT_NEAR(headHeight(), 0.1f, 1e-5f);
    ASSERT_TRUE(rig.Xr().TrySetTrackingOriginMode(OpenXRBackend::SUBSYSTEM_NAME, TrackingOriginMode::Floor));
    EXPECT_NEAR(headHeight(), 1.6f, 1e-5f);
}

}  // namespace
}  // namespace ballpoint
