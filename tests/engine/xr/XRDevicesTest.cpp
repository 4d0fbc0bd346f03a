/*
 * Tests the static XRDevices and HeadsetRuntime queries and the InputDevice handles against a
 * simulated backend. Backend edits become visible when Step polls them, and an InputDevice holds
 * an id that is looked up at each call, so one handle can turn invalid between frames. Requests go
 * the other way: haptic impulses and tracking origin modes are checked against what the device or
 * subsystem supports, and reach the backend without waiting for a frame. Device notifications are
 * raised once the poll is complete.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/XRDevices.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using C = XRDeviceCharacteristics;

// Keeps the order and any duplicates, so comparing the result also checks the order in which
// devices are listed.
std::vector<std::uint32_t> Ids(const std::vector<InputDevice>& devices) {
    std::vector<std::uint32_t> ids;
    for (InputDevice device : devices) ids.push_back(device.Id());
    return ids;
}

// No SimulatedXR is made here, so each call has to cope without a module: outputs are emptied or
// left alone, and reads give defaults.
TEST(XRDevicesTest, WithoutAModuleEverythingReadsEmpty) {
    TestWorld world;
    // Starts with one entry, so an empty result proves that the call clears the list and does not
    // merely add nothing.
    std::vector<InputDevice> devices{InputDevice(3)};
    XRDevices::GetDevices(devices);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(XRDevices::LoadedRuntimeName(), "");
    EXPECT_EQ(XRDevices::DisplayRefreshRate(), 0.0f);
    EXPECT_FALSE(XRDevices::IsDeviceActive());
    EXPECT_FALSE(InputDevice(1).IsValid());
    float value = 7;
    EXPECT_FALSE(InputDevice(1).TryGetFeatureValue(XRUsage::Trigger, value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(InputDevice(1).SendHapticImpulse(0, 1, 1));
    EXPECT_FALSE(HeadsetRuntime::IsHeld(RuntimeButton::Start));
    EXPECT_FALSE(HeadsetRuntime::GetHand(Handedness::Left).tracked);
    XRDevices::SetTrackingSpaceType(TrackingSpaceType::RoomScale);  // nothing to tell, and no crash
    // The RoomScale request above was dropped and not remembered, so the default is still
    // reported.
    EXPECT_EQ(XRDevices::GetTrackingSpaceType(), TrackingSpaceType::Stationary);
}

// A device matches when it has at least the wanted flags; extra ones do no harm. The tracker is
// Left but no Controller, so it is found by the plain left search and not by the left held
// controller one. Asking for None sets no condition and finds all four, in the order they were
// added.
TEST(XRDevicesTest, SearchesFindDevicesThatHaveEveryAskedCharacteristic) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    const auto headset = xr.backend.AddHeadset();
    const auto left = xr.backend.AddController(Handedness::Left);
    const auto right = xr.backend.AddController(Handedness::Right);
    const auto tracker = xr.backend.AddDevice("Tracker", "Ballpoint", C::Left | C::TrackedDevice);
    world.Step();

    struct Case {
        const char* name;
        C wanted;
        std::vector<std::uint32_t> found;
    };
    const Case cases[] = {
        {"everything", C::None, {headset, left, right, tracker}},
        {"head-mounted", C::HeadMounted, {headset}},
        {"left", C::Left, {left, tracker}},
        {"left held controller", C::Left | C::Controller | C::HeldInHand, {left}},
        {"right held controller", C::Right | C::Controller | C::HeldInHand, {right}},
        {"nothing has both hands", C::Left | C::Right, {}},
    };
    // Reused for all the cases, so results left over from an earlier search would show up as extra
    // ids.
    std::vector<InputDevice> devices;
    for (const Case& c : cases) {
        XRDevices::GetDevicesWithCharacteristics(c.wanted, devices);
        EXPECT_EQ(Ids(devices), c.found) << c.name;
        const InputDevice first = XRDevices::FirstDeviceWith(c.wanted);
        // An id of 0 stands for no device, which is what a search without a match returns.
        EXPECT_EQ(first.Id(), c.found.empty() ? 0u : c.found.front()) << c.name;
    }
}

TEST(XRDevicesTest, UsagesReadOnlyAsTheirOwnKindAndOnlyWhileReported) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    const auto id = xr.backend.AddDevice("Pad", "Maker", C::Controller | C::Right);
    XRDeviceState& pad = xr.backend.Device(id);
    pad.Set(XRUsage::Trigger, 0.7f);
    pad.Set(XRUsage::Primary2DAxis, Vector2{0.25f, -0.5f});
    pad.Set(XRUsage::PrimaryButton, true);
    pad.Set(XRUsage::DeviceRotation, Quaternion::Euler(0, 90, 0));
    world.Step();

    // Built once and used to the end of the test: its answers change with each poll because it
    // stores no readings.
    const InputDevice device(id);
    ASSERT_TRUE(device.IsValid());
    EXPECT_EQ(device.Name(), "Pad");
    EXPECT_EQ(device.Manufacturer(), "Maker");
    float trigger = 0;
    EXPECT_TRUE(device.TryGetFeatureValue(XRUsage::Trigger, trigger));
    EXPECT_EQ(trigger, 0.7f);
    Vector2 axis;
    EXPECT_TRUE(device.TryGetFeatureValue(XRUsage::Primary2DAxis, axis));
    EXPECT_EQ(axis, (Vector2{0.25f, -0.5f}));
    bool button = false;
    EXPECT_TRUE(device.TryGetFeatureValue(XRUsage::PrimaryButton, button));
    EXPECT_TRUE(button);
    Quaternion rotation;
    EXPECT_TRUE(device.TryGetFeatureValue(XRUsage::DeviceRotation, rotation));
    EXPECT_TRUE(Quaternion::Approximately(rotation, Quaternion::Euler(0, 90, 0)));

    // Starts as true so that a failed read that wrote a default false would be noticed.
    bool wrongKind = true;
    EXPECT_FALSE(device.TryGetFeatureValue(XRUsage::Trigger, wrongKind)) << "a float is not a flag";
    EXPECT_TRUE(wrongKind) << "a failed read leaves the value alone";
    float unreported = 5;
    EXPECT_FALSE(device.TryGetFeatureValue(XRUsage::Grip, unreported));
    EXPECT_EQ(unreported, 5);

    // Only this usage is withdrawn. The device stays connected, so the failed read comes from the
    // usage and not from a lost device.
    xr.backend.Device(id).Unreport(XRUsage::Trigger);
    world.Step();
    EXPECT_FALSE(device.TryGetFeatureValue(XRUsage::Trigger, trigger));

    xr.backend.RemoveDevice(id);
    world.Step();
    EXPECT_FALSE(device.IsValid());
    EXPECT_EQ(device.Name(), "");
    // A handle to a removed device gives empty values for its name and characteristics, so callers
    // can query it without checking IsValid first.
    EXPECT_EQ(device.Characteristics(), C::None);
}

// The edits below are made in the order rename, remove, add, yet must be heard as disconnected,
// connected, changed. The order therefore belongs to the notifications and not to the sequence of
// edits.
TEST(XRDevicesTest, NotificationsComeAfterThePollInAFixedOrder) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    const auto kept = xr.backend.AddController(Handedness::Left, "Old name");
    const auto leaving = xr.backend.AddController(Handedness::Right);
    // This frame takes in the first two controllers before anyone listens, so their own
    // connections are not among the things heard.
    world.Step();

    std::vector<std::string> heard;
    // Makes a listener that writes its label, the device's id and its validity, such as "connected
    // 3 live". Validity is asked inside the callback, which shows that the poll's results are
    // already in place: a removed device reads as gone by then.
    auto listen = [&heard](const char* what) {
        return [&heard, what](InputDevice device) {
            heard.push_back(std::string(what) + " " + std::to_string(device.Id()) + (device.IsValid() ? " live" : " gone"));
        };
    };
    Subscription a = XRDevices::deviceConnected.Subscribe(listen("connected"));
    Subscription b = XRDevices::deviceDisconnected.Subscribe(listen("disconnected"));
    Subscription c = XRDevices::deviceConfigChanged.Subscribe(listen("changed"));

    world.Step();
    EXPECT_TRUE(heard.empty()) << "an unchanged frame raises nothing";

    xr.backend.Device(kept).name = "New name";
    xr.backend.RemoveDevice(leaving);
    const auto arriving = xr.backend.AddHeadset();
    world.Step();
    EXPECT_THAT(heard, ElementsAre("disconnected " + std::to_string(leaving) + " gone",
                                   "connected " + std::to_string(arriving) + " live",
                                   "changed " + std::to_string(kept) + " live"));

    heard.clear();
    xr.backend.Device(kept).Set(XRUsage::UserPresence, true);  // a newly reported usage changes the configuration
    xr.backend.Device(kept).Set(XRUsage::Trigger, 1.0f);       // a value does not
    world.Step();
    // Two edits to one device within a frame give a single notice.
    EXPECT_THAT(heard, ElementsAre("changed " + std::to_string(kept) + " live"));
}

TEST(XRDevicesTest, HapticImpulsesReachTheBackendOnlyForDevicesThatTakeThem) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    const auto controller = xr.backend.AddController(Handedness::Right);  // one impulse channel
    const auto plain = xr.backend.AddDevice("No motor", "Maker", C::Right);
    world.Step();

    HapticCapabilities capabilities;
    ASSERT_TRUE(InputDevice(controller).TryGetHapticCapabilities(capabilities));
    EXPECT_TRUE(capabilities.supportsImpulse);
    EXPECT_EQ(capabilities.channelCount, 1u);

    // Amplitude 1.5 is above the range and is sent as 1.0, not refused.
    EXPECT_TRUE(InputDevice(controller).SendHapticImpulse(0, 1.5f, 0.25f));
    // Channels count from 0, so with one channel an index of 1 is already out of range.
    EXPECT_FALSE(InputDevice(controller).SendHapticImpulse(1, 0.5f, 0.25f)) << "no second channel";
    EXPECT_FALSE(InputDevice(plain).SendHapticImpulse(0, 0.5f, 0.25f));
    // Of the three attempts only the first was passed on; the two refused ones leave no record.
    ASSERT_EQ(xr.backend.HapticImpulses().size(), 1u);
    EXPECT_EQ(xr.backend.HapticImpulses()[0].deviceId, controller);
    EXPECT_EQ(xr.backend.HapticImpulses()[0].amplitude, 1.0f) << "amplitudes are clamped to 0..1";
    EXPECT_EQ(xr.backend.HapticImpulses()[0].duration, 0.25f);
}

TEST(XRDevicesTest, RuntimeFactsComeFromThePoll) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    xr.backend.State().loadedRuntimeName = "Some Runtime";
    xr.backend.State().displayRefreshRate = 72;
    xr.backend.State().platform = RuntimePlatform::Android;
    xr.backend.State().xrDeviceActive = true;
    // The backend already holds the new name, but queries answer from the last poll, and none has
    // happened since the edit.
    EXPECT_EQ(XRDevices::LoadedRuntimeName(), "") << "nothing until the next poll";
    world.Step();
    EXPECT_EQ(XRDevices::LoadedRuntimeName(), "Some Runtime");
    EXPECT_EQ(XRDevices::DisplayRefreshRate(), 72.0f);
    EXPECT_EQ(XRDevices::Platform(), RuntimePlatform::Android);
    EXPECT_TRUE(XRDevices::IsDeviceActive());
}

// Each subsystem supports one mode, so the same Floor request is taken by the first and refused by
// the second. A refused request leaves the mode at Unknown.
TEST(XRDevicesTest, SubsystemsTakeOnlyTheTrackingOriginModesTheySupport) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    xr.backend.AddInputSubsystem("floor only", TrackingOriginModeBit(TrackingOriginMode::Floor));
    xr.backend.AddInputSubsystem("device only", TrackingOriginModeBit(TrackingOriginMode::Device));
    world.Step();

    std::vector<XRInputSubsystem> subsystems;
    XRDevices::GetInputSubsystems(subsystems);
    ASSERT_EQ(subsystems.size(), 2u);
    EXPECT_TRUE(subsystems[0].TrySetTrackingOriginMode(TrackingOriginMode::Floor));
    EXPECT_EQ(subsystems[0].GetTrackingOriginMode(), TrackingOriginMode::Floor);
    EXPECT_FALSE(subsystems[1].TrySetTrackingOriginMode(TrackingOriginMode::Floor));
    EXPECT_EQ(subsystems[1].GetTrackingOriginMode(), TrackingOriginMode::Unknown);

    // From here the backend turns down even supported modes, so a request can fail after passing
    // the support check.
    xr.backend.acceptOriginModes = false;
    EXPECT_FALSE(subsystems[1].TrySetTrackingOriginMode(TrackingOriginMode::Device)) << "the backend may refuse";
    // The two are Floor on the first subsystem and Device on the second. Floor on the second was
    // stopped by the support check, so it is not counted.
    EXPECT_EQ(xr.backend.OriginModeRequests().size(), 2u) << "unsupported modes never reach the backend";
    // A handle whose id matches no subsystem refuses the request.
    EXPECT_FALSE(XRInputSubsystem("gone").TrySetTrackingOriginMode(TrackingOriginMode::Floor));

    XRDevices::SetTrackingSpaceType(TrackingSpaceType::RoomScale);
    EXPECT_EQ(XRDevices::GetTrackingSpaceType(), TrackingSpaceType::RoomScale);
    EXPECT_EQ(xr.backend.LastTrackingSpaceType(), TrackingSpaceType::RoomScale);
}

}  // namespace
}  // namespace ballpoint
