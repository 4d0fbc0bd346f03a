/*
 * Checks how InputBridge turns device state into per-frame fields, how the chosen input source
 * decides which reader runs, and how the query methods interpret the fields. In the frame tests,
 * raw values go into the simulated backend, a world step lets the bridge read them, and the held
 * values and down/up edges are compared. Edges depend on the value of the previous frame, so the
 * order and number of steps matter. The query tests skip the reading and write the fields
 * directly. The last test covers the shared instance across copies and scene loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/math/MathPrint.h"
#include "input/InputBridge.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using C = XRDeviceCharacteristics;

// Starts without controllers, so a test decides itself when they connect. Their ids stay 0 until
// then, and Left() and Right() must not be used before.
class InputBridgeTest : public ::testing::Test {
protected:
    InputBridgeTest() : xr(world.GetEngine()) {}

    InputBridge& SpawnBridge(XRInputSource source = XRInputSource::XRInput) {
        InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
        // Assigned after the spawn but before any step, so the first frame is already read by the
        // chosen source.
        bridge.InputSource = source;
        return bridge;
    }
    // Looked up by id at each call, so no reference is kept while further devices are added.
    XRDeviceState& Left() { return xr.backend.Device(left); }
    XRDeviceState& Right() { return xr.backend.Device(right); }
    void AddControllers() {
        left = xr.backend.AddController(Handedness::Left);
        right = xr.backend.AddController(Handedness::Right);
    }

    // Must stay declared before xr, whose constructor needs the world's engine.
    TestWorld world;
    SimulatedXR xr;
    std::uint32_t left = 0, right = 0;
};

// Connects one hand in the middle of the run. The notification and the first reading fall into the
// same step, so the values and their down edges are there at once.
TEST_F(InputBridgeTest, WithoutControllersEverythingIsZeroUntilOneConnects) {
    InputBridge& bridge = SpawnBridge();
    world.Step(2);
    EXPECT_EQ(bridge.LeftTrigger, 0.0f);
    EXPECT_EQ(bridge.RightGrip, 0.0f);
    EXPECT_FALSE(bridge.AButton);
    EXPECT_EQ(bridge.LeftThumbstickAxis, Vector2::Zero());

    right = xr.backend.AddController(Handedness::Right);
    Right().Set(XRUsage::Trigger, 0.5f);
    Right().Set(XRUsage::PrimaryButton, true);
    EXPECT_EQ(bridge.RightTrigger, 0.0f) << "nothing before the next frame";
    world.Step();
    EXPECT_EQ(bridge.RightTrigger, 0.5f);
    // The bridge held 0 before, so a controller that connects with its trigger at 0.5 counts as
    // newly pressed.
    EXPECT_TRUE(bridge.RightTriggerDown);
    EXPECT_TRUE(bridge.AButton);
    EXPECT_TRUE(bridge.AButtonDown);
    EXPECT_EQ(bridge.LeftTrigger, 0.0f) << "no left controller";
}

// One bridge runs through all rows, and a row's edges depend on the value of the row before it.
// Rows can't be reordered or removed on their own.
TEST_F(InputBridgeTest, TriggerValuesAreClampedRoundedAndGiveEdgesAtTheThreshold) {
    AddControllers();
    InputBridge& bridge = SpawnBridge();
    struct Frame {
        // What the device reports. It is limited to 0..1 and kept to three decimals, so 1.7
        // becomes 1, -0.5 becomes 0 and 0.2004 becomes 0.2.
        float raw;
        float value;
        // The edges and the binding treat the threshold of 0.2 differently: down fires on reaching
        // it from below, the binding needs more than it, and up needs the value to be 0 straight
        // after a pressed one.
        bool down, up, binding;
    };
    const Frame frames[] = {
        {0.19f, 0.19f, false, false, false},
        {0.2f, 0.2f, true, false, false},    // down at exactly the threshold; the binding needs more
        {0.2004f, 0.2f, false, false, false},
        {0.21f, 0.21f, false, false, true},
        {0.8f, 0.8f, false, false, true},
        {0.05f, 0.05f, false, false, false},  // let go to a small value: no up edge
        {0.0f, 0.0f, false, false, false},    // nor later, the previous value being small
        {1.7f, 1.0f, true, false, true},
        {0.0f, 0.0f, false, true, false},     // straight to 0: up
        {-0.5f, 0.0f, false, false, false},
        {0.0004f, 0.0f, false, false, false},
    };
    int index = 0;
    for (const Frame& f : frames) {
        Left().Set(XRUsage::Trigger, f.raw);
        // The grip gets the same raw values. Its value and down edge are checked against the
        // trigger's columns, its up edge is not.
        Left().Set(XRUsage::Grip, f.raw);
        world.Step();
        // Exact comparison works because the bridge's value is already reduced to three decimals.
        EXPECT_EQ(bridge.LeftTrigger, f.value) << "frame " << index;
        EXPECT_EQ(bridge.LeftTriggerDown, f.down) << "frame " << index;
        EXPECT_EQ(bridge.LeftTriggerUp, f.up) << "frame " << index;
        EXPECT_EQ(bridge.GetControllerBindingValue(ControllerBinding::LeftTrigger), f.binding) << "frame " << index;
        EXPECT_EQ(bridge.LeftGrip, f.value) << "frame " << index;
        EXPECT_EQ(bridge.LeftGripDown, f.down) << "the grip has the same down rule, frame " << index;
        ++index;
    }
}

// The first half reads the axes as they are. The second swaps stick and pad by a rename alone,
// with the raw axes unchanged, so a difference can come from nothing but the new mapping.
TEST_F(InputBridgeTest, AxesPassTheDeadZonesAndKnucklesSwapStickAndPad) {
    AddControllers();
    InputBridge& bridge = SpawnBridge();
    // The dead zone works on each component by itself: 0.0009 becomes 0, while 0.001 lies on the
    // limit and passes. In the pad's pair below, -0.7 is kept although -0.0002 is dropped.
    Left().Set(XRUsage::Primary2DAxis, Vector2{0.0009f, 0.001f});
    Left().Set(XRUsage::Secondary2DAxis, Vector2{-0.7f, -0.0002f});
    Left().Set(XRUsage::Primary2DAxisClick, true);
    world.Step();
    EXPECT_EQ(bridge.LeftThumbstickAxis, (Vector2{0, 0.001f}));
    EXPECT_EQ(bridge.LeftTouchPadAxis, (Vector2{-0.7f, 0}));
    EXPECT_TRUE(bridge.LeftThumbstick);
    EXPECT_TRUE(bridge.LeftThumbstickDown);
    EXPECT_FALSE(bridge.SupportsBothTouchPadAndJoystick);

    // The right controller is renamed, but the left hand's axes are checked: the swap applies to
    // both hands.
    Right().name = "Knuckles EV3 Right";  // a configuration change: the properties are computed again
    world.Step();
    EXPECT_TRUE(bridge.SupportsBothTouchPadAndJoystick);
    EXPECT_EQ(bridge.LeftThumbstickAxis, (Vector2{-0.7f, 0})) << "the thumbstick is the secondary axis now";
    EXPECT_EQ(bridge.LeftTouchPadAxis, (Vector2{0, 0.001f}));
    EXPECT_FALSE(bridge.LeftThumbstick) << "the click is the secondary click now";
    // The primary click is still held. The secondary click was never set, so the change of mapping
    // looks like a release and gives an up edge.
    EXPECT_TRUE(bridge.LeftThumbstickUp);
}

// Any touch above 0 counts as near, with no threshold of its own. The trigger has one usage, while
// the thumb is near as soon as one of several reports a touch.
TEST(InputBridgeNearTest, NearFlagsComeFromTouchUsages) {
    using Setter = std::function<void(XRDeviceState&)>;
    struct Case {
        const char* name;
        // A function and not a usage with a value, because some usages take a float and others a
        // bool.
        Setter set;
        bool triggerNear, thumbNear;
    };
    // The values 0.01 and -1 mark the limit from both sides: the first is already near, the second
    // is not.
    const Case cases[] = {
        {"nothing", [](XRDeviceState&) {}, false, false},
        {"index touch", [](XRDeviceState& d) { d.Set(XRUsage::IndexTouch, 0.01f); }, true, false},
        {"thumb touch", [](XRDeviceState& d) { d.Set(XRUsage::ThumbTouch, 0.3f); }, false, true},
        {"primary touch", [](XRDeviceState& d) { d.Set(XRUsage::PrimaryTouch, true); }, false, true},
        {"secondary touch", [](XRDeviceState& d) { d.Set(XRUsage::SecondaryTouch, true); }, false, true},
        {"stick touch", [](XRDeviceState& d) { d.Set(XRUsage::Primary2DAxisTouch, true); }, false, true},
        {"negative touch", [](XRDeviceState& d) { d.Set(XRUsage::ThumbTouch, -1.0f); }, false, false},
    };
    for (const Case& c : cases) {
        TestWorld caseWorld;
        SimulatedXR caseXr(caseWorld.GetEngine());
        const auto id = caseXr.backend.AddController(Handedness::Right);
        c.set(caseXr.backend.Device(id));
        InputBridge& bridge = caseWorld.SpawnWith<InputBridge>("InputBridge");
        caseWorld.Step();
        EXPECT_EQ(bridge.RightTriggerNear, c.triggerNear) << c.name;
        EXPECT_EQ(bridge.RightThumbNear, c.thumbNear) << c.name;
        // Only the right controller is connected, so a touch that leaked to the other hand would
        // show here.
        EXPECT_FALSE(bridge.LeftThumbNear) << c.name;
    }
}

// Takes each button through four frames: pressed, held, released and idle. Down may be set in the
// first alone and up in the third alone.
TEST_F(InputBridgeTest, FaceAndMenuButtonsOfEachControllerWithTheirEdges) {
    AddControllers();
    InputBridge& bridge = SpawnBridge();
    struct Case {
        const char* name;
        // The same usage means a different button on each hand: the primary button is X on the
        // left and A on the right, and the menu button is Back or Start.
        bool leftController;
        XRUsage usage;
        // Pointers to members let one loop check all buttons. A new button needs just a row.
        bool InputBridge::*held;
        bool InputBridge::*down;
        bool InputBridge::*up;  // nullptr: no up edge
    };
    const Case cases[] = {
        {"A", false, XRUsage::PrimaryButton, &InputBridge::AButton, &InputBridge::AButtonDown, &InputBridge::AButtonUp},
        {"B", false, XRUsage::SecondaryButton, &InputBridge::BButton, &InputBridge::BButtonDown, &InputBridge::BButtonUp},
        {"X", true, XRUsage::PrimaryButton, &InputBridge::XButton, &InputBridge::XButtonDown, &InputBridge::XButtonUp},
        {"Y", true, XRUsage::SecondaryButton, &InputBridge::YButton, &InputBridge::YButtonDown, &InputBridge::YButtonUp},
        {"Start", false, XRUsage::MenuButton, &InputBridge::StartButton, &InputBridge::StartButtonDown, nullptr},
        {"Back", true, XRUsage::MenuButton, &InputBridge::BackButton, &InputBridge::BackButtonDown, nullptr},
    };
    // The bridge is shared by the rows, so a row has to leave its button released. The idle step
    // at the end also clears the up edge before the next row begins.
    for (const Case& c : cases) {
        XRDeviceState& device = c.leftController ? Left() : Right();
        device.Set(c.usage, true);
        world.Step();
        EXPECT_TRUE(bridge.*c.held) << c.name;
        EXPECT_TRUE(bridge.*c.down) << c.name;
        world.Step();
        EXPECT_TRUE(bridge.*c.held) << c.name;
        EXPECT_FALSE(bridge.*c.down) << c.name << " is down for one frame only";
        device.Set(c.usage, false);
        world.Step();
        EXPECT_FALSE(bridge.*c.held) << c.name;
        // Start and Back have no up field. Reading through the null member pointer would be
        // undefined, so it is tested first.
        if (c.up) {
            EXPECT_TRUE(bridge.*c.up) << c.name;
        }
        world.Step();
        if (c.up) {
            EXPECT_FALSE(bridge.*c.up) << c.name;
        }
    }
}

// Counts which reader the dispatch calls.
class CountingBridge final : public InputBridge {
public:
    // The overrides count and read no devices, so the dispatch test needs no simulated XR. Each
    // counter belongs to one reader.
    int xr = 0, runtime = 0, action = 0, steam = 0, pico = 0;
    void UpdateXRInput() override { ++xr; }
    void UpdateRuntimeInput() override { ++runtime; }
    void UpdateActionInput() override { ++action; }
    void UpdateSteamInput() override { ++steam; }
    void UpdatePicoInput() override { ++pico; }
};

// SteamVR appears twice because its reader also depends on SteamVRSupport. Without it no reader
// runs at all, but the frame still raises the event.
TEST(InputBridgeDispatchTest, EachSourceHasItsReaderAndEveryFrameRaisesOnInputsUpdated) {
    struct Case {
        XRInputSource source;
        bool steamSupport;
        int CountingBridge::*reader;  // nullptr: none
    };
    const Case cases[] = {
        {XRInputSource::XRInput, false, &CountingBridge::xr},
        {XRInputSource::RuntimeInput, false, &CountingBridge::runtime},
        {XRInputSource::ActionInput, false, &CountingBridge::action},
        {XRInputSource::Pico, false, &CountingBridge::pico},
        {XRInputSource::SteamVR, true, &CountingBridge::steam},
        {XRInputSource::SteamVR, false, nullptr},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto& bridge = world.SpawnWith<CountingBridge>("InputBridge");
        // Both settings are in place before the first step, so all three frames are dispatched the
        // same way.
        bridge.InputSource = c.source;
        bridge.SteamVRSupport = c.steamSupport;
        int updated = 0;
        Subscription counting = InputBridge::OnInputsUpdated.Subscribe([&updated] { ++updated; });
        world.Step(3);
        // The sum catches a wrong reader that runs in addition to the right one, which the single
        // counter below would miss.
        const int total = bridge.xr + bridge.runtime + bridge.action + bridge.steam + bridge.pico;
        const int expected = c.reader ? 3 : 0;
        EXPECT_EQ(total, expected) << static_cast<int>(c.source) << " support " << c.steamSupport;
        if (c.reader) {
            EXPECT_EQ(bridge.*c.reader, 3) << static_cast<int>(c.source);
        }
        // Three raises for three frames, also in the row where nothing was read. Subscribers that
        // supply input themselves can rely on the call.
        EXPECT_EQ(updated, 3) << static_cast<int>(c.source) << " support " << c.steamSupport;
    }
}

// The controller reports 0.9 the whole time, so any reading would replace the planted 0.3.
TEST_F(InputBridgeTest, SourcesThatReadNothingKeepTheState) {
    AddControllers();
    Right().Set(XRUsage::Trigger, 0.9f);
    for (XRInputSource source : {XRInputSource::Pico, XRInputSource::SteamVR}) {
        InputBridge& bridge = SpawnBridge(source);
        bridge.RightTrigger = 0.3f;
        // A down edge normally lasts one frame. That it survives two shows that edges are not
        // cleared either when nothing is read.
        bridge.AButtonDown = true;
        world.Step(2);
        EXPECT_EQ(bridge.RightTrigger, 0.3f) << static_cast<int>(source);
        EXPECT_TRUE(bridge.AButtonDown) << static_cast<int>(source);
        // Removed at once, before the next source spawns its own. A second bridge beside a living
        // one would take itself for a copy and disappear, as the instance test shows.
        DestroyImmediate(bridge.Owner());
    }
}

// Subscribers run after the reading, so what they write is what the rest of the frame sees, and
// also what the next frame compares against. An emulator can thus hold a button without causing a
// new down edge each frame.
TEST_F(InputBridgeTest, AnOnInputsUpdatedSubscriberOverwritesTheStateAndItsValuesCountAsPrevious) {
    AddControllers();
    InputBridge& bridge = SpawnBridge();
    bool overwrite = true;
    Subscription emulator = InputBridge::OnInputsUpdated.Subscribe([&] {
        if (overwrite) InputBridge::Instance()->LeftTrigger = 0.6f;
    });
    world.Step();
    EXPECT_EQ(bridge.LeftTrigger, 0.6f);
    overwrite = false;
    // 0.7 is above the threshold, and so was the written 0.6, so no edge arises. Compared with the
    // controller's own last value of 0 it would have been a press.
    Left().Set(XRUsage::Trigger, 0.7f);
    world.Step();
    EXPECT_EQ(bridge.LeftTrigger, 0.7f);
    EXPECT_FALSE(bridge.LeftTriggerDown) << "the previous value was the overwritten 0.6";
    Left().Set(XRUsage::Trigger, 0.0f);
    world.Step();
    EXPECT_TRUE(bridge.LeftTriggerUp);
}

// This source takes its edges from the runtime and does not derive them from the values. The
// trigger goes 0.3, 0.9, 0.1 to show where the two rules part.
TEST_F(InputBridgeTest, TheRuntimeSourceReadsTheRuntimesControllersAndEdges) {
    InputBridge& bridge = SpawnBridge(XRInputSource::RuntimeInput);
    // A reference into the backend's state, so the later assignments are picked up by the
    // following steps.
    HeadsetRuntimeState& runtime = xr.backend.State().runtime;
    runtime.leftController.connected = runtime.rightController.connected = true;
    runtime.activeController = RuntimeController::Touch;
    runtime.leftController.thumbstick = {0.0005f, -0.4f};
    runtime.rightController.thumbstick = {0.3f, 0.2f};
    // The grip value is reduced to three decimals here as well and arrives as 0.123.
    runtime.leftController.handTrigger = 0.12345f;
    runtime.rightController.indexTrigger = 0.3f;  // above the bridge's threshold, below the runtime's press point
    runtime.leftController.nearIndexTrigger = true;
    runtime.rightController.nearThumbButtons = true;
    runtime.rightController.buttonOne = true;
    runtime.leftController.buttonTwo = true;
    runtime.rightController.thumbstickClick = true;
    runtime.startButton = true;
    // Planted by hand. It can survive the step only if this source leaves the touch pads alone.
    bridge.LeftTouchPadAxis = {0.5f, 0.5f};
    world.Step();

    EXPECT_EQ(bridge.LeftThumbstickAxis, (Vector2{0, -0.4f})) << "dead zones apply";
    EXPECT_EQ(bridge.RightThumbstickAxis, (Vector2{0.3f, 0.2f}));
    EXPECT_EQ(bridge.LeftGrip, 0.123f);
    EXPECT_EQ(bridge.RightTrigger, 0.3f);
    EXPECT_FALSE(bridge.RightTriggerDown) << "the runtime's own edges, not the threshold's";
    EXPECT_TRUE(bridge.LeftTriggerNear);
    EXPECT_FALSE(bridge.RightTriggerNear);
    EXPECT_TRUE(bridge.RightThumbNear);
    EXPECT_TRUE(bridge.AButton && bridge.AButtonDown);
    EXPECT_TRUE(bridge.YButton && bridge.YButtonDown) << "button four of the active controllers";
    EXPECT_FALSE(bridge.XButton);
    EXPECT_TRUE(bridge.RightThumbstick && bridge.RightThumbstickDown);
    EXPECT_TRUE(bridge.StartButton && bridge.StartButtonDown);
    EXPECT_EQ(bridge.LeftTouchPadAxis, (Vector2{0.5f, 0.5f})) << "this source does not write the touch pads";

    runtime.rightController.indexTrigger = 0.9f;
    world.Step();
    EXPECT_TRUE(bridge.RightTriggerDown);
    // 0.1 is not 0 and still gives the up edge. Under the XR source a fall from 0.8 to 0.05 gave
    // none.
    runtime.rightController.indexTrigger = 0.1f;
    runtime.rightController.buttonOne = false;
    world.Step();
    EXPECT_TRUE(bridge.RightTriggerUp) << "the runtime releases below its press point, not only at 0";
    EXPECT_TRUE(bridge.AButtonUp);
}

// Uses the same simulated controllers as the XR source but goes through the bridge's actions.
// Rounding and edges are kept, while the dead zone is not: x stays 0.0005 here, where the other
// two sources turn it into 0.
TEST_F(InputBridgeTest, TheActionSourceReadsTheBridgesActionsWithoutDeadZones) {
    AddControllers();
    InputBridge& bridge = SpawnBridge(XRInputSource::ActionInput);
    Left().Set(XRUsage::Grip, 0.25f);
    // 0.44449 checks the three decimals: the bridge holds 0.444.
    Right().Set(XRUsage::Trigger, 0.44449f);
    Left().Set(XRUsage::Primary2DAxis, Vector2{0.0005f, 0.5f});
    // The secondary axis is the touch pad here, as under the XR source without Knuckles.
    Right().Set(XRUsage::Secondary2DAxis, Vector2{0.0001f, -1});
    Right().Set(XRUsage::Primary2DAxisClick, true);
    Left().Set(XRUsage::IndexTouch, 0.4f);
    Right().Set(XRUsage::Primary2DAxisTouch, true);
    Left().Set(XRUsage::SecondaryButton, true);
    Right().Set(XRUsage::MenuButton, true);
    world.Step();

    EXPECT_EQ(bridge.LeftGrip, 0.25f);
    EXPECT_TRUE(bridge.LeftGripDown);
    EXPECT_EQ(bridge.RightTrigger, 0.444f);
    EXPECT_TRUE(bridge.RightTriggerDown);
    EXPECT_EQ(bridge.LeftThumbstickAxis, (Vector2{0.0005f, 0.5f})) << "no dead zone under this source";
    EXPECT_EQ(bridge.RightTouchPadAxis, (Vector2{0.0001f, -1}));
    EXPECT_TRUE(bridge.RightThumbstick && bridge.RightThumbstickDown);
    EXPECT_TRUE(bridge.LeftTriggerNear);
    EXPECT_TRUE(bridge.RightThumbNear);
    EXPECT_TRUE(bridge.YButton && bridge.YButtonDown);
    EXPECT_TRUE(bridge.StartButton && bridge.StartButtonDown);
    EXPECT_FALSE(bridge.AButton);

    Right().Set(XRUsage::Trigger, 0.0f);
    Left().Set(XRUsage::SecondaryButton, false);
    world.Step();
    EXPECT_TRUE(bridge.RightTriggerUp);
    EXPECT_TRUE(bridge.YButtonUp);
    // The menu button is still held, so only its down edge has ended.
    EXPECT_FALSE(bridge.StartButtonDown);
}

// The action's own state is watched instead of an input field, since the bridge's part is just to
// switch the whole set on and off.
TEST_F(InputBridgeTest, AnActionSetIsEnabledAndDisabledWithTheBridge) {
    auto set = std::make_shared<InputActionSet>();
    // The action lives inside the set. The test keeps its own shared pointer, so the reference
    // stays valid whatever the bridge does with its copy.
    InputAction& jump = set->AddMap("Player").AddAction("Jump", InputActionType::Button, "controller/right/primaryButton");
    SceneObject& object = world.Spawn("InputBridge");
    // Inactive first, so the set is already assigned when activation enables the bridge.
    object.SetActive(false);
    InputBridge& bridge = object.AddComponent<InputBridge>();
    bridge.actionSet = set;
    EXPECT_FALSE(jump.IsEnabled());
    object.SetActive(true);
    EXPECT_TRUE(jump.IsEnabled());
    // Disables the component alone. The object stays active, so the set follows the bridge and not
    // just its object.
    bridge.SetEnabled(false);
    EXPECT_FALSE(jump.IsEnabled());
}

// Sets one field at a time and then asks for every binding. A mix-up of two fields fails twice:
// the right binding answers false and the wrong one true.
TEST(InputBridgeQueryTest, BindingValuesReadTheFieldOfTheSameName) {
    TestWorld world;
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
    using B = ControllerBinding;
    struct Case {
        B binding;
        std::function<void(InputBridge&)> set;
    };
    // The analog rows use 0.201, just above the default threshold of 0.2, so a binding with a
    // higher limit would fail.
    const Case cases[] = {
        {B::AButton, [](InputBridge& b) { b.AButton = true; }},
        {B::AButtonDown, [](InputBridge& b) { b.AButtonDown = true; }},
        {B::BButton, [](InputBridge& b) { b.BButton = true; }},
        {B::BButtonDown, [](InputBridge& b) { b.BButtonDown = true; }},
        {B::XButton, [](InputBridge& b) { b.XButton = true; }},
        {B::XButtonDown, [](InputBridge& b) { b.XButtonDown = true; }},
        {B::YButton, [](InputBridge& b) { b.YButton = true; }},
        {B::YButtonDown, [](InputBridge& b) { b.YButtonDown = true; }},
        {B::LeftTrigger, [](InputBridge& b) { b.LeftTrigger = 0.201f; }},
        {B::LeftTriggerDown, [](InputBridge& b) { b.LeftTriggerDown = true; }},
        {B::LeftGrip, [](InputBridge& b) { b.LeftGrip = 0.201f; }},
        {B::LeftGripDown, [](InputBridge& b) { b.LeftGripDown = true; }},
        {B::LeftThumbstick, [](InputBridge& b) { b.LeftThumbstick = true; }},
        {B::LeftThumbstickDown, [](InputBridge& b) { b.LeftThumbstickDown = true; }},
        {B::RightTrigger, [](InputBridge& b) { b.RightTrigger = 0.201f; }},
        {B::RightTriggerDown, [](InputBridge& b) { b.RightTriggerDown = true; }},
        {B::RightGrip, [](InputBridge& b) { b.RightGrip = 0.201f; }},
        {B::RightGripDown, [](InputBridge& b) { b.RightGripDown = true; }},
        {B::RightThumbstick, [](InputBridge& b) { b.RightThumbstick = true; }},
        {B::RightThumbstickDown, [](InputBridge& b) { b.RightThumbstickDown = true; }},
        {B::StartButton, [](InputBridge& b) { b.StartButton = true; }},
        {B::StartButtonDown, [](InputBridge& b) { b.StartButtonDown = true; }},
        {B::BackButton, [](InputBridge& b) { b.BackButton = true; }},
        {B::BackButtonDown, [](InputBridge& b) { b.BackButtonDown = true; }},
    };
    // Relies on BackButtonDown being the last enumerator and on values without gaps from 0. A
    // binding added after it would not be asked.
    const int bindingCount = static_cast<int>(B::BackButtonDown) + 1;
    for (const Case& c : cases) {
        // A new bridge for each row, so the field of the row before is not still set.
        InputBridge fresh;  // only its fields; never attached
        c.set(fresh);
        for (int i = 0; i < bindingCount; ++i) {
            const auto asked = static_cast<B>(i);
            EXPECT_EQ(fresh.GetControllerBindingValue(asked), asked == c.binding)
                << "set " << static_cast<int>(c.binding) << ", asked " << i;
        }
    }
    // On the threshold the binding answers false, although the down edge already fires there.
    bridge.LeftTrigger = bridge.RightGrip = 0.2f;
    EXPECT_FALSE(bridge.GetControllerBindingValue(B::LeftTrigger)) << "exactly the threshold is not pressed";
    EXPECT_FALSE(bridge.GetControllerBindingValue(B::RightGrip));
    // Takes effect at the next query without a step, because the threshold is compared when the
    // binding is asked: 0.2 is now above 0.1.
    bridge._downThreshold = 0.1f;
    EXPECT_TRUE(bridge.GetControllerBindingValue(B::LeftTrigger));
}

// The same grabbed binding reads X or A for Button1 and Y or B for Button2, depending on the hand.
// Hand None answers false in the rows that ask it, even while a matching button is pressed.
TEST(InputBridgeQueryTest, GrabbedBindingsAskTheControllerOfTheHand) {
    TestWorld world;
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
    using G = GrabbedControllerBinding;
    // The fields are planted directly and no step follows, so no reading can overwrite them.
    bridge.XButton = bridge.BButtonDown = bridge.RightTriggerDown = true;
    bridge.LeftGrip = 0.5f;
    // Exactly the threshold, so Trigger is false for the right hand while TriggerDown, a separate
    // field, is true.
    bridge.RightTrigger = 0.2f;
    struct Case {
        G binding;
        ControllerHand hand;
        bool expected;
    };
    const Case cases[] = {
        {G::Button1, ControllerHand::Left, true},       {G::Button1, ControllerHand::Right, false},
        {G::Button2Down, ControllerHand::Right, true},  {G::Button2Down, ControllerHand::Left, false},
        {G::Grip, ControllerHand::Left, true},          {G::Grip, ControllerHand::Right, false},
        {G::Trigger, ControllerHand::Right, false},     {G::TriggerDown, ControllerHand::Right, true},
        {G::TriggerDown, ControllerHand::Left, false},  {G::None, ControllerHand::Left, false},
        {G::Button1, ControllerHand::None, false},      {G::Grip, ControllerHand::None, false},
        {G::TriggerDown, ControllerHand::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.GetGrabbedControllerBinding(c.binding, c.hand), c.expected)
            << static_cast<int>(c.binding) << " hand " << static_cast<int>(c.hand);
    }

    // Four different numbers, so an axis that reads the wrong field returns the number of another
    // one.
    bridge.LeftThumbstickAxis = {1, 0};
    bridge.LeftTouchPadAxis = {2, 0};
    bridge.RightThumbstickAxis = {3, 0};
    bridge.RightTouchPadAxis = {4, 0};
    EXPECT_EQ(bridge.GetInputAxisValue(InputAxis::None), Vector2::Zero());
    EXPECT_EQ(bridge.GetInputAxisValue(InputAxis::LeftThumbStickAxis).x, 1);
    EXPECT_EQ(bridge.GetInputAxisValue(InputAxis::LeftTouchPadAxis).x, 2);
    EXPECT_EQ(bridge.GetInputAxisValue(InputAxis::RightThumbStickAxis).x, 3);
    EXPECT_EQ(bridge.GetInputAxisValue(InputAxis::RightTouchPadAxis).x, 4);
}

// Covers the life of the shared instance: made by the first request, kept against a second bridge
// in the same scene, and gone with the scene it was made in.
TEST(InputBridgeInstanceTest, CreatedOnDemandOncePerSceneAndACopyRemovesOnlyItself) {
    TestWorld world;
    SceneManager& scenes = world.GetEngine().Scenes();
    scenes.SetBuildList({"Menu", "Level1"});
    scenes.RegisterBuilder("Menu", [](Scene&) {});
    scenes.RegisterBuilder("Level1", [](Scene&) {});
    // Puts a real scene in place before the first request, since the created object belongs to a
    // scene and has to disappear with it later.
    ASSERT_TRUE(scenes.LoadNow("Menu"));

    InputBridge* created = InputBridge::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Owner().Name(), "InputBridge");
    EXPECT_EQ(InputBridge::Instance(), created);

    SceneObject& other = world.Spawn("Rig");
    // The returned component is not kept, because the copy will be gone after the next step.
    other.AddComponent<InputBridge>();
    world.Step();
    EXPECT_EQ(other.GetComponent<InputBridge>(), nullptr) << "the copy removed itself";
    EXPECT_TRUE(other.IsAlive()) << "but not its object";
    EXPECT_EQ(InputBridge::Instance(), created);

    // Turns false when its target is destroyed. The plain pointer would dangle after the load and
    // must not be used from there on.
    const Ref<InputBridge> old(created);
    ASSERT_TRUE(scenes.LoadNow("Level1"));
    EXPECT_FALSE(old) << "the instance does not survive a scene load";
    // The next request has to notice that the old instance is gone and make another one in the
    // scene loaded now.
    InputBridge* fresh = InputBridge::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Owner().GetScene()->Name(), "Level1");
}

}  // namespace
}  // namespace ballpoint
