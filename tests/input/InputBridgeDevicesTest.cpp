/*
 * Puts an InputBridge in front of a simulated XR backend and checks what it makes of the connected
 * devices: device flags, controller name and type, headset presence, poses, haptics and tracking
 * origin. The tests write device or runtime state into the backend, step the world so that the
 * change is noticed, and then read the bridge's fields, the backend's recorded outputs or the log.
 * Whether the bridge is created before or after a change is part of what is tested, because some
 * results are computed at creation and others follow from a later device notification. Tables run
 * each row in a world of its own, so nothing carries over between rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/XRInputSubsystem.h"
#include "input/InputBridge.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using C = XRDeviceCharacteristics;

// The flags are read right after the bridge is activated, with no step in between, so these rows
// cover what creation computes. Later recomputation after a device change is not covered here.
TEST(InputBridgeDeviceTest, HeadsetRuntimeAndControllerStringsDecideTheDeviceFlags) {
    struct Case {
        const char* name;
        const char* headset;       // nullptr: no headset
        const char* manufacturer;
        const char* runtime;
        // Makes an Oculus headset a Quest when its name does not say so. The two "Rift S" rows
        // differ in nothing else: 72 gives quest and 90 does not.
        float refreshRate;
        // Separates a standalone Quest from a linked one. The first two rows have the same strings
        // and rate, and only Windows sets link.
        RuntimePlatform platform;
        const char* rightController;  // nullptr: none
        XRInputSource source;
        // Expected flags. They are not exclusive: link comes together with quest and quest with
        // oculus, and index depends on the controller, so it can join any headset's flags.
        bool oculus, quest, link, htc, pico, index;
        // Follows the runtime name and not the headset. An Oculus Quest under "OpenVR" expects
        // OpenVR, while "oculus runtime" gives OculusSDK for an unknown headset.
        SDKProvider sdk;
        // Knuckles in the controller name beats the headset. Otherwise an Oculus device gives
        // OculusTouch, an HTC device gives Wand, and Pico stays Unknown.
        ControllerType type;
        // True in exactly the rows whose SDK is OculusSDK. That is why the Quest under OpenVR
        // expects false although its controller type is OculusTouch.
        bool touchSupport;
    };
    const auto Android = RuntimePlatform::Android, Windows = RuntimePlatform::Windows;
    const auto XR = XRInputSource::XRInput;
    // Neighbouring rows often change one input to pin down a rule, such as "HTC Vive Runtime"
    // against "htc runtime" for the case of the prefix. Keep the other inputs equal when adding
    // such a pair.
    const Case cases[] = {
        {"Quest standalone", "Oculus Quest", "Oculus", "Oculus", 72, Android, "Oculus Touch Controller - Right", XR,
         true, true, false, false, false, false, SDKProvider::OculusSDK, ControllerType::OculusTouch, true},
        {"Quest over Link", "Oculus Quest", "Oculus", "Oculus", 72, Windows, "Oculus Touch Controller - Right", XR,
         true, true, true, false, false, false, SDKProvider::OculusSDK, ControllerType::OculusTouch, true},
        {"Quest through another runtime", "Miramar (Oculus Quest)", "Oculus", "OpenVR", 90, Windows, nullptr, XR,
         true, true, true, false, false, false, SDKProvider::OpenVR, ControllerType::OculusTouch, false},
        {"an Oculus headset at 72 Hz is a Quest", "Rift S", "Oculus", "Oculus", 72, Windows, nullptr, XR,
         true, true, true, false, false, false, SDKProvider::OculusSDK, ControllerType::OculusTouch, true},
        {"at 90 Hz it is not", "Rift S", "Oculus", "Oculus", 90, Windows, nullptr, XR,
         true, false, false, false, false, false, SDKProvider::OculusSDK, ControllerType::OculusTouch, true},
        {"the runtime name alone makes an Oculus device", "Headset", "Someone", "oculus runtime", 60, Windows, nullptr, XR,
         true, false, false, false, false, false, SDKProvider::OculusSDK, ControllerType::OculusTouch, true},
        {"lower-case oculus under OpenVR is not", "Headset", "oculus", "OpenVR", 72, Windows, nullptr, XR,
         false, false, false, false, false, false, SDKProvider::OpenVR, ControllerType::Unknown, false},
        {"Knuckles win even on an Oculus headset", "Oculus Quest", "Oculus", "Oculus", 72, Windows, "Knuckles Right", XR,
         true, true, true, false, false, true, SDKProvider::OculusSDK, ControllerType::Knuckles, true},
        {"HTC by manufacturer", "Vive", "HTC", "OpenVR", 90, Windows, nullptr, XR,
         false, false, false, true, false, false, SDKProvider::OpenVR, ControllerType::Wand, false},
        {"HTC by runtime name", "Headset", "Someone", "HTC Vive Runtime", 90, Windows, nullptr, XR,
         false, false, false, true, false, false, SDKProvider::Unknown, ControllerType::Wand, false},
        {"the HTC prefix is case-sensitive", "Headset", "Someone", "htc runtime", 90, Windows, nullptr, XR,
         false, false, false, false, false, false, SDKProvider::Unknown, ControllerType::Unknown, false},
        {"Pico by runtime name", "Neo", "Someone", "PicoXR", 72, Android, nullptr, XR,
         false, false, false, false, true, false, SDKProvider::Unknown, ControllerType::Unknown, false},
        {"Pico by source", "Headset", "Someone", "", 72, Android, nullptr, XRInputSource::Pico,
         false, false, false, false, true, false, SDKProvider::Unknown, ControllerType::Unknown, false},
        {"nothing at all", nullptr, "", "", 0, Windows, nullptr, XR,
         false, false, false, false, false, false, SDKProvider::Unknown, ControllerType::Unknown, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        // A null name adds no device at all, which is different from a connected device with an
        // empty name.
        if (c.headset) xr.backend.AddHeadset(c.headset, c.manufacturer);
        if (c.rightController) xr.backend.AddController(Handedness::Right, c.rightController, "Maker");
        xr.backend.State().loadedRuntimeName = c.runtime;
        xr.backend.State().displayRefreshRate = c.refreshRate;
        xr.backend.State().platform = c.platform;
        // Devices added to the backend are announced during a step, so this one has to run before
        // the bridge looks at them.
        world.Step();
        SceneObject& object = world.Spawn("InputBridge");
        // Kept inactive so that InputSource can be set before the bridge starts. The row "Pico by
        // source" depends on it: its strings are neutral, and the source alone makes it a Pico.
        object.SetActive(false);
        InputBridge& bridge = object.AddComponent<InputBridge>();
        bridge.InputSource = c.source;
        object.SetActive(true);  // created now, with the source already chosen

        EXPECT_EQ(bridge.IsOculusDevice(), c.oculus) << c.name;
        EXPECT_EQ(bridge.IsOculusQuest(), c.quest) << c.name;
        EXPECT_EQ(bridge.IsOculusQuestLink(), c.link) << c.name;
        EXPECT_EQ(bridge.IsHTCDevice(), c.htc) << c.name;
        EXPECT_EQ(bridge.IsPicoDevice(), c.pico) << c.name;
        EXPECT_EQ(bridge.IsValveIndexController(), c.index) << c.name;
        // Stick and pad together are expected for Knuckles alone, so this field shares the index
        // column.
        EXPECT_EQ(bridge.SupportsBothTouchPadAndJoystick, c.index) << c.name;
        EXPECT_EQ(bridge.LoadedSDK(), c.sdk) << c.name;
        EXPECT_EQ(bridge.ConnectedControllerType, c.type) << c.name;
        EXPECT_EQ(bridge.SupportsIndexTouch, c.touchSupport) << c.name;
        EXPECT_EQ(bridge.SupportsThumbTouch, c.touchSupport) << c.name;
        // A missing headset gives an empty name, so the null of the table is turned into "" before
        // comparing.
        EXPECT_EQ(bridge.GetHMDName(), c.headset ? c.headset : "") << c.name;
    }
}

// An unnamed right controller counts the same as a missing one. With "Left Touch" and "" the
// answer is "Left Touch", not the empty name of the connected right device.
TEST(InputBridgeDeviceTest, TheControllerNameIsTheRightOnesElseTheLeftOnes) {
    struct Case {
        const char* left;   // nullptr: not connected
        // Null adds no controller, while "" adds one without a name. Both must fall back to the
        // left.
        const char* right;
        const char* name;
    };
    const Case cases[] = {
        {"Left Touch", "Right Touch", "Right Touch"},
        {"Left Touch", "", "Left Touch"},
        {"Left Touch", nullptr, "Left Touch"},
        {nullptr, "Right Touch", "Right Touch"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        if (c.left) xr.backend.AddController(Handedness::Left, c.left);
        if (c.right) xr.backend.AddController(Handedness::Right, c.right);
        world.Step();
        // Read directly after the spawn, so the name has to be available without a further frame.
        EXPECT_EQ(world.SpawnWith<InputBridge>("InputBridge").GetControllerName(), c.name)
            << (c.left ? c.left : "-") << " / " << (c.right ? c.right : "-");
    }
}

// The count goes 0, 0, 1, 1, 2: nothing for an unnamed controller, one for the named one, none for
// idle frames, and one more for a rename.
TEST(InputBridgeDeviceTest, OnControllerFoundWaitsForANamedController) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    int found = 0;
    // The event belongs to the class and not to an instance, so it can be subscribed to before a
    // bridge exists. That way a raise during creation would be counted as well.
    Subscription listening = InputBridge::OnControllerFound.Subscribe([&found] { ++found; });
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
    world.Step(2);
    EXPECT_EQ(found, 0) << "no controllers at start";

    xr.backend.AddController(Handedness::Left, "");
    world.Step();
    EXPECT_EQ(found, 0) << "a controller without a name is not found";

    const auto right = xr.backend.AddController(Handedness::Right, "Right Touch");
    // Adding to the backend raises nothing by itself. The notification is delivered in the next
    // step.
    EXPECT_EQ(found, 0);
    world.Step();
    EXPECT_EQ(found, 1) << "raised by the notification of the connection";
    world.Step(3);
    EXPECT_EQ(found, 1) << "and not every frame";

    // A rename counts as a device change. The event therefore does not mean that a new controller
    // was connected, and a subscriber must cope with repeated calls.
    xr.backend.Device(right).name = "Right Touch v2";
    world.Step();
    EXPECT_EQ(found, 2) << "every device notification with a name raises it again";
    (void)bridge;
}

// The counterpart of the test above: the device was announced before the bridge existed, so no
// notification is left to wait for and creation has to raise the event itself. The subscription
// must come before the spawn to catch it.
TEST(InputBridgeDeviceTest, ABridgeCreatedWithANamedControllerRaisesOnControllerFoundAtCreation) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    xr.backend.AddController(Handedness::Right, "Right Touch");
    world.Step();
    int found = 0;
    Subscription listening = InputBridge::OnControllerFound.Subscribe([&found] { ++found; });
    world.SpawnWith<InputBridge>("InputBridge");
    EXPECT_EQ(found, 1);
}

// A reported presence flag outranks the device flag in both directions. In "taken off" the device
// is active and the headset still counts as not worn, and in "present" it is the other way round.
TEST(InputBridgeDeviceTest, TheHeadsetIsWornByItsPresenceFlagElseByTheActiveDeviceFlag) {
    struct Case {
        const char* name;
        // With reportsPresence false, the value of presence has no effect, because the usage is
        // withdrawn after it was set.
        bool headset, reportsPresence, presence, deviceActive;
        bool worn;
    };
    const Case cases[] = {
        {"no headset", false, false, false, true, false},
        {"present", true, true, true, false, true},
        {"taken off", true, true, false, true, false},
        {"no presence usage, device active", true, false, false, true, true},
        {"no presence usage, device inactive", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        if (c.headset) {
            XRDeviceState& headset = xr.backend.Device(xr.backend.AddHeadset());
            headset.Set(XRUsage::UserPresence, c.presence);
            // Comes after Set so that the usage ends up unreported. An unreported flag leads to
            // the fallback, while a reported false means "not worn".
            if (!c.reportsPresence) headset.Unreport(XRUsage::UserPresence);
        }
        xr.backend.State().xrDeviceActive = c.deviceActive;
        InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
        // Starts from the opposite of the expected value, so a step that did not write the flag
        // would fail the row.
        bridge.HMDActive = !c.worn;
        world.Step();
        EXPECT_EQ(bridge.HMDActive, c.worn) << c.name;
    }
}

// Each device gets values of its own, so an answer taken from the wrong hand shows as a wrong
// number. ControllerHand::None is asked as well, since the queries do not treat it alike.
TEST(InputBridgeDeviceTest, PosesAndVelocitiesAskTheDeviceOfTheHand) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    XRDeviceState& head = xr.backend.Device(xr.backend.AddHeadset());
    head.Set(XRUsage::DevicePosition, Vector3{0, 1.7f, 0});
    head.Set(XRUsage::DeviceRotation, Quaternion::Euler(0, 45, 0));
    XRDeviceState& left = xr.backend.Device(xr.backend.AddController(Handedness::Left));
    left.Set(XRUsage::DevicePosition, Vector3{-0.2f, 1, 0.3f});
    left.Set(XRUsage::DeviceVelocity, Vector3{1, 0, 0});
    left.Set(XRUsage::DeviceAngularVelocity, Vector3{0, 90, 0});
    XRDeviceState& right = xr.backend.Device(xr.backend.AddController(Handedness::Right));
    right.Set(XRUsage::DevicePosition, Vector3{0.2f, 1, 0.3f});
    right.Set(XRUsage::DeviceRotation, Quaternion::Euler(10, 0, 0));
    right.Set(XRUsage::DeviceVelocity, Vector3{0, 2, 0});
    // Withdraws one usage of a connected controller, to show that a missing value reads as zero
    // and is not borrowed from the left hand's 90.
    right.Unreport(XRUsage::DeviceAngularVelocity);
    world.Step();
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");

    EXPECT_EQ(bridge.GetHMDLocalPosition(), (Vector3{0, 1.7f, 0}));
    // Compared approximately because the rotation is built from Euler angles in floating point.
    // The identity further down is a constant and is compared exactly.
    EXPECT_TRUE(Quaternion::Approximately(bridge.GetHMDLocalRotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_EQ(bridge.GetControllerLocalPosition(ControllerHand::Left), (Vector3{-0.2f, 1, 0.3f}));
    EXPECT_EQ(bridge.GetControllerLocalPosition(ControllerHand::Right), (Vector3{0.2f, 1, 0.3f}));
    // For None, position and rotation give zero and identity, but the velocity below falls through
    // to the right hand. Callers cannot rely on None meaning "no value".
    EXPECT_EQ(bridge.GetControllerLocalPosition(ControllerHand::None), Vector3::Zero());
    EXPECT_TRUE(Quaternion::Approximately(bridge.GetControllerLocalRotation(ControllerHand::Right), Quaternion::Euler(10, 0, 0)));
    EXPECT_EQ(bridge.GetControllerLocalRotation(ControllerHand::None), Quaternion::Identity());
    EXPECT_EQ(bridge.GetControllerVelocity(ControllerHand::Left), (Vector3{1, 0, 0}));
    EXPECT_EQ(bridge.GetControllerVelocity(ControllerHand::Right), (Vector3{0, 2, 0}));
    EXPECT_EQ(bridge.GetControllerVelocity(ControllerHand::None), (Vector3{0, 2, 0})) << "any other hand is the right";
    EXPECT_EQ(bridge.GetControllerAngularVelocity(ControllerHand::Left), (Vector3{0, 90, 0}));
    EXPECT_EQ(bridge.GetControllerAngularVelocity(ControllerHand::Right), Vector3::Zero()) << "not reported";
}

// Offers both haptic paths at once: XR devices that receive impulses, and runtime controllers that
// are set vibrating. A test picks the path through InputSource and can check that the other one
// stayed silent.
class InputBridgeVibrationTest : public ::testing::Test {
protected:
    InputBridgeVibrationTest() : xr(world.GetEngine()) {
        left = xr.backend.AddController(Handedness::Left);
        right = xr.backend.AddController(Handedness::Right);
        // On the right hand but added without haptic capabilities, so it has to be skipped. The
        // glove after it has them and has to be served along with the controller.
        xr.backend.AddDevice("Right tracker, no motor", "Maker", C::Right);
        xr.backend.AddDevice("Right glove", "Maker", C::Right, HapticCapabilities{2, true});
        HeadsetRuntimeState& runtime = xr.backend.State().runtime;
        // Used by the RuntimeInput test. The XR impulses go by the devices added above.
        runtime.leftController.connected = runtime.rightController.connected = true;
        runtime.activeController = RuntimeController::Touch;
        world.Step();
        // A pointer, because the bridge can be spawned only after the devices are in place and a
        // step has run. The world's object holds the component, so the fixture does not delete it.
        bridge = &world.SpawnWith<InputBridge>("InputBridge");
    }
    // Lists the receivers in the order of sending, with repeats. ElementsAre on the result
    // therefore also catches a device that is served twice or out of turn.
    std::vector<std::uint32_t> ImpulseDevices() const {
        std::vector<std::uint32_t> ids;
        for (const auto& impulse : xr.backend.HapticImpulses()) ids.push_back(impulse.deviceId);
        return ids;
    }

    // Must stay declared before xr, which takes the world's engine in its constructor. Members are
    // destroyed in reverse order, so the engine also outlives xr.
    TestWorld world;
    SimulatedXR xr;
    std::uint32_t left = 0, right = 0;
    InputBridge* bridge = nullptr;
};

TEST_F(InputBridgeVibrationTest, TheXRSourceSendsImpulsesToEveryCapableDeviceOfTheHand) {
    bridge->VibrateController(320, 0.6f, 0.1f, ControllerHand::Right);
    // 4 is the id of the glove, the fourth device added by the fixture.
    EXPECT_THAT(ImpulseDevices(), ::testing::ElementsAre(right, 4u)) << "the tracker has no motor";
    for (const auto& impulse : xr.backend.HapticImpulses()) {
        EXPECT_EQ(impulse.channel, 0u);
        // The second argument arrives as the amplitude and the third as the duration.
        EXPECT_EQ(impulse.amplitude, 0.6f);
        EXPECT_EQ(impulse.duration, 0.1f);
    }
    // The recorded outputs pile up until they are cleared. Without this, the next check would also
    // see the two impulses of the right hand.
    xr.backend.ClearOutputs();
    // Under this source None falls to the left hand, whereas the runtime source ignores it.
    bridge->VibrateController(320, 0.6f, 0.1f, ControllerHand::None);
    EXPECT_THAT(ImpulseDevices(), ::testing::ElementsAre(left)) << "None vibrates the left hand";
    EXPECT_TRUE(xr.backend.Vibrations().empty());

    xr.backend.ClearOutputs();
    bridge->InputSource = XRInputSource::SteamVR;
    bridge->VibrateController(320, 0.6f, 0.1f, ControllerHand::Left);
    EXPECT_THAT(ImpulseDevices(), ::testing::ElementsAre(left)) << "without SteamVR support it is any other source";
    xr.backend.ClearOutputs();
    // With support switched on, the same call no longer reaches the XR devices, and it does not
    // reach the runtime controllers either.
    bridge->SteamVRSupport = true;
    bridge->VibrateController(320, 0.6f, 0.1f, ControllerHand::Left);
    EXPECT_TRUE(ImpulseDevices().empty());
    EXPECT_TRUE(xr.backend.Vibrations().empty());
}

// Follows two overlapping vibrations of one hand, lasting 0.25 and 0.45 seconds. The second
// replaces the values of the first but not its end, so the hand falls silent when the shorter one
// is over.
TEST_F(InputBridgeVibrationTest, TheRuntimeSourceVibratesForTheDurationAndTheFirstToEndStopsIt) {
    bridge->InputSource = XRInputSource::RuntimeInput;
    bridge->VibrateController(0.5f, 1.0f, 0.25f, ControllerHand::None);
    EXPECT_TRUE(xr.backend.Vibrations().empty()) << "hand None does nothing";

    bridge->VibrateController(0.5f, 1.0f, 0.25f, ControllerHand::Left);
    bridge->VibrateController(0.8f, 0.4f, 0.45f, ControllerHand::Left);
    // Holds the first two arguments of the later call, 0.8 and 0.4. Nothing is added to the
    // earlier 0.5 and 1.0.
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), (Vector2{0.8f, 0.4f}));
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Right), Vector2::Zero());
    // At 0.3 seconds the 0.25 vibration has ended, while the 0.45 one would still have 0.15 to go.
    world.StepSeconds(0.3);
    EXPECT_EQ(xr.module.ControllerVibration(Handedness::Left), Vector2::Zero()) << "the first to end stops both";
    world.StepSeconds(0.3);
    // Two starts and two stops. The second vibration still writes its own stop at its end although
    // the hand is already silent, and the ignored call for None left no entry.
    ASSERT_EQ(xr.backend.Vibrations().size(), 4u);
    EXPECT_EQ(xr.backend.Vibrations()[3].amplitude, 0.0f);
    EXPECT_EQ(xr.backend.Vibrations()[3].controller, RuntimeController::LTouch);
    EXPECT_TRUE(xr.backend.HapticImpulses().empty());
}

// An attempt spans two frames: the tracking space is set in the first, and the subsystems are
// asked in the next. The counts around each step pin down that delay.
TEST(InputBridgeTrackingOriginTest, WithoutSubsystemsEveryAttemptWarnsOneFrameLater) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    world.SpawnWith<InputBridge>("InputBridge");
    const std::string warning = "No subsystems detected. Unable to set Tracking Origin to Floor";
    world.Step();  // first active: floor makes the space room-scale now, the subsystems are asked next frame
    EXPECT_EQ(xr.backend.LastTrackingSpaceType(), TrackingSpaceType::RoomScale);
    EXPECT_EQ(world.Log().Count(warning), 0);
    world.Step();
    EXPECT_EQ(world.Log().Count(warning), 1);

    xr.backend.AddController(Handedness::Left);
    // One step delivers the device notification, and the next makes the attempt and warns.
    world.Step(2);
    EXPECT_EQ(world.Log().Count(warning), 2) << "every device change tries again";
}

// "device only" is asked first and cannot do Unbounded, which logs the single failure. "room" is
// asked next and takes it, so a failure line in the log does not mean that the mode was not set.
TEST(InputBridgeTrackingOriginTest, SubsystemsAreAskedInTurnUntilOneHasTakenTheMode) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    xr.backend.AddInputSubsystem("device only", TrackingOriginModeBit(TrackingOriginMode::Device));
    // The supported modes are a bit mask, one bit for each mode, joined with or.
    xr.backend.AddInputSubsystem("room", TrackingOriginModeBit(TrackingOriginMode::Device) |
                                             TrackingOriginModeBit(TrackingOriginMode::Unbounded));
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
    // Set after the spawn but before the first step, which is early enough because the attempt
    // starts in that step.
    bridge.TrackingOrigin = TrackingOriginMode::Unbounded;
    world.Step(2);
    EXPECT_EQ(world.Log().Count("Failed to set TrackingOriginMode to Unbounded"), 1);
    EXPECT_EQ(XRInputSubsystem("room").GetTrackingOriginMode(), TrackingOriginMode::Unbounded);
    EXPECT_EQ(xr.backend.LastTrackingSpaceType(), TrackingSpaceType::Stationary) << "only floor makes it room-scale";

    // The number of requests so far is remembered, so the test does not depend on how many the
    // first attempt needed.
    const std::size_t asked = xr.backend.OriginModeRequests().size();
    xr.backend.AddController(Handedness::Left);
    // Leaves more than the two frames that a new attempt would take, so a repeated request would
    // show up in the count.
    world.Step(3);
    EXPECT_EQ(xr.backend.OriginModeRequests().size(), asked) << "once taken, device changes do not ask again";
    EXPECT_EQ(world.Log().Count("Failed to set TrackingOriginMode to Unbounded"), 1);
}

TEST(InputBridgeTrackingOriginTest, ARefusedModeIsAskedAgainAtTheNextDeviceChange) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    xr.backend.AddInputSubsystem("input", TrackingOriginModeBit(TrackingOriginMode::Floor));
    // Makes the subsystem refuse although it supports Floor. This separates a refusal from a
    // missing mode, and it can be lifted later.
    xr.backend.acceptOriginModes = false;
    world.SpawnWith<InputBridge>("InputBridge");
    world.Step(2);
    EXPECT_EQ(world.Log().Count("Failed to set TrackingOriginMode to Floor"), 1);
    xr.backend.acceptOriginModes = true;
    // The new device is what starts another attempt. Lifting the refusal above is not a device
    // change.
    xr.backend.AddHeadset();
    world.Step(2);
    EXPECT_EQ(XRInputSubsystem("input").GetTrackingOriginMode(), TrackingOriginMode::Floor);
    // Still 1, because the second attempt succeeded and logged no failure.
    EXPECT_EQ(world.Log().Count("Failed to set TrackingOriginMode to Floor"), 1);
}

}  // namespace
}  // namespace ballpoint
