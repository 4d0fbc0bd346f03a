#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/math/MathPrint.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/TrackedAnchor.h"
#include "engine/xr/XRDevices.h"
#include "engine/xr/XRLaunch.h"
#include "engine/xr/XRModule.h"
#include "engine/xr/XRNode.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::HasSubstr;

class DesktopEmulatorTest : public ::testing::Test {
protected:
    DesktopEmulatorTest()
        : module(world.GetEngine().AddModule(std::make_unique<XRModule>(std::make_unique<DesktopEmulatorBackend>()))),
          emulator(*module.BackendAs<DesktopEmulatorBackend>()) {
        emulator.SetInputSource([this] { return input; });
    }

    void Hold(DesktopAction action, bool held = true) { input.SetHeld(DesktopKeyMap::KeyFor(action), held); }
    void Tap(DesktopAction action) {
        Hold(action);
        world.Step();
        Hold(action, false);
        world.Step();
    }
    InputDevice Controller(bool left) {
        return XRDevices::FirstDeviceWith(CharacteristicsOf(left ? XRNode::LeftController : XRNode::RightController));
    }
    float Read(InputDevice device, XRUsage usage) {
        float value = -1;
        device.TryGetFeatureValue(usage, value);
        return value;
    }
    Vector3 Position(InputDevice device) {
        Vector3 value;
        device.TryGetFeatureValue(XRUsage::DevicePosition, value);
        return value;
    }

    static constexpr float FRAME = 0.1f;
    TestWorld world{FRAME};
    XRModule& module;
    DesktopEmulatorBackend& emulator;
    DesktopInputState input;
    DesktopEmulatorSettings settings;
};

TEST_F(DesktopEmulatorTest, StartsAsAHeadsetWithTwoControllers) {
    world.Step();
    EXPECT_EQ(XRDevices::LoadedRuntimeName(), DesktopEmulatorBackend::RUNTIME_NAME);
    EXPECT_TRUE(XRDevices::IsDeviceActive());
    const InputDevice head = XRDevices::FirstDeviceWith(XRDeviceCharacteristics::HeadMounted);
    EXPECT_EQ(head.Name(), DesktopEmulatorBackend::HEADSET_NAME);
    EXPECT_EQ(Position(head), settings.startHeadPosition);
    bool present = false;
    EXPECT_TRUE(head.TryGetFeatureValue(XRUsage::UserPresence, present) && present);
    EXPECT_EQ(Controller(true).Name(), DesktopEmulatorBackend::LEFT_CONTROLLER_NAME);
    EXPECT_EQ(Controller(false).Name(), DesktopEmulatorBackend::RIGHT_CONTROLLER_NAME);
    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RuntimeController::Touch);
    EXPECT_EQ(emulator.ActiveHand(), Handedness::Right);
}

TEST_F(DesktopEmulatorTest, TheMouseMovesTheActiveHandInFrontOfTheViewAndTheWheelSetsItsDistance) {
    world.Step();
    const Vector3 leftBefore = Position(Controller(true));
    const Vector3 eye = settings.startHeadPosition;
    const float d = settings.handDistance;

    input.mouse = {0, 0};
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(Position(Controller(false)), eye + Vector3{0, 0, d}));

    input.mouse = {1, -0.5f};
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(Position(Controller(false)),
                                       eye + Vector3{settings.halfViewWidth * d, -0.5f * settings.halfViewHeight * d, d}));
    EXPECT_EQ(Position(Controller(true)), leftBefore) << "the other hand stays";

    Vector3 velocity;
    ASSERT_TRUE(Controller(false).TryGetFeatureValue(XRUsage::DeviceVelocity, velocity));
    EXPECT_GT(velocity.x, 0.1f) << "the hand moved right during the frame";

    input.mouse = {0, 0};
    input.wheelDelta = 2;
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(Position(Controller(false)), eye + Vector3{0, 0, d + 2 * settings.wheelStep}));
    input.wheelDelta = 100;
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(Position(Controller(false)), eye + Vector3{0, 0, settings.maximumHandDistance}));
}

TEST_F(DesktopEmulatorTest, MouseButtonsAreTheActiveHandsTriggerAndGripAndTabSwitchesHands) {
    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step();
    EXPECT_EQ(Read(Controller(false), XRUsage::Trigger), 1.0f);
    EXPECT_EQ(Read(Controller(true), XRUsage::Trigger), 0.0f);
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::SecondaryIndexTrigger));
    EXPECT_GT(Read(Controller(false), XRUsage::IndexTouch), 0.0f);

    input.SetHeld(DesktopMouseButton::Left, false);
    input.SetHeld(DesktopMouseButton::Right, true);
    Hold(DesktopAction::SwitchHand);
    world.Step(3);  // held for three frames: switches once
    EXPECT_EQ(emulator.ActiveHand(), Handedness::Left);
    EXPECT_EQ(Read(Controller(true), XRUsage::Grip), 1.0f);
    EXPECT_EQ(Read(Controller(false), XRUsage::Grip), 0.0f);
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::PrimaryHandTrigger));
}

TEST_F(DesktopEmulatorTest, KeysWorkSticksFaceButtonsStartAndBack) {
    struct Case {
        DesktopAction action;
        XRUsage usage;  // on the active (right) controller
        RuntimeButton runtime;
    };
    const Case cases[] = {
        {DesktopAction::ButtonOne, XRUsage::PrimaryButton, RuntimeButton::One},
        {DesktopAction::ButtonTwo, XRUsage::SecondaryButton, RuntimeButton::Two},
        {DesktopAction::StickClick, XRUsage::Primary2DAxisClick, RuntimeButton::SecondaryThumbstick},
        {DesktopAction::Start, XRUsage::MenuButton, RuntimeButton::Start},
    };
    for (const Case& c : cases) {
        Hold(c.action);
        world.Step();
        bool held = false;
        EXPECT_TRUE(Controller(false).TryGetFeatureValue(c.usage, held) && held) << UsageName(c.usage);
        EXPECT_TRUE(HeadsetRuntime::WentDown(c.runtime)) << UsageName(c.usage);
        Hold(c.action, false);
        world.Step();
        EXPECT_TRUE(HeadsetRuntime::WentUp(c.runtime)) << UsageName(c.usage);
    }
    Hold(DesktopAction::Back);
    world.Step();
    bool menu = false;
    EXPECT_TRUE(Controller(true).TryGetFeatureValue(XRUsage::MenuButton, menu) && menu) << "Back is the left menu";
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::Back));
    Hold(DesktopAction::Back, false);

    Hold(DesktopAction::StickUp);
    Hold(DesktopAction::StickRight);
    world.Step();
    Vector2 stick;
    ASSERT_TRUE(Controller(false).TryGetFeatureValue(XRUsage::Primary2DAxis, stick));
    EXPECT_TRUE(Vector2::Approximately(stick, Vector2{1, 1}.Normalized()));
    EXPECT_TRUE(HeadsetRuntime::IsNearTouched(RuntimeNearTouch::SecondaryThumbButtons));
}

// Walking, aiming the teleport and snap turning need the left and the right stick at once, whichever
// hand the mouse moves.
TEST_F(DesktopEmulatorTest, LocomotionKeysReachTheirOwnHandsStick) {
    struct Case {
        DesktopAction action;
        bool left;
        Vector2 stick;
    };
    const Case cases[] = {
        {DesktopAction::LeftStickUp, true, {0, 1}},     {DesktopAction::LeftStickDown, true, {0, -1}},
        {DesktopAction::LeftStickLeft, true, {-1, 0}},  {DesktopAction::LeftStickRight, true, {1, 0}},
        {DesktopAction::RightStickLeft, false, {-1, 0}}, {DesktopAction::RightStickRight, false, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        Hold(c.action);
        world.Step();
        Vector2 own, other;
        ASSERT_TRUE(Controller(c.left).TryGetFeatureValue(XRUsage::Primary2DAxis, own));
        ASSERT_TRUE(Controller(!c.left).TryGetFeatureValue(XRUsage::Primary2DAxis, other));
        EXPECT_EQ(own, c.stick);
        EXPECT_EQ(other, Vector2::Zero());
        Hold(c.action, false);
    }
    Hold(DesktopAction::LeftStickClick);
    world.Step();
    bool clicked = false;
    EXPECT_TRUE(Controller(true).TryGetFeatureValue(XRUsage::Primary2DAxisClick, clicked) && clicked);
    EXPECT_EQ(emulator.ActiveHand(), Handedness::Right) << "the mouse still moves the right hand";
    EXPECT_THAT(DesktopKeyMap::HelpText(), HasSubstr("snap-turn"));
    EXPECT_THAT(DesktopKeyMap::HelpText(), HasSubstr("aim the teleport"));
}

TEST_F(DesktopEmulatorTest, KeysTurnTheHeadAndWalkAlongTheView) {
    Hold(DesktopAction::TurnRight);
    world.StepSeconds(1.0);  // 90 degrees a second
    Hold(DesktopAction::TurnRight, false);
    Quaternion head;
    ASSERT_TRUE(XRDevices::FirstDeviceWith(XRDeviceCharacteristics::HeadMounted)
                    .TryGetFeatureValue(XRUsage::DeviceRotation, head));
    EXPECT_TRUE(Vector3::Approximately(head * Vector3::Forward(), Vector3::Right(), 1e-3f));

    const Vector3 before = emulator.HeadPosition();
    Hold(DesktopAction::MoveForward);
    world.StepSeconds(1.0);
    Hold(DesktopAction::MoveForward, false);
    EXPECT_TRUE(Vector3::Approximately(emulator.HeadPosition() - before, Vector3{settings.moveSpeed, 0, 0}, 1e-3f));

    Hold(DesktopAction::LookDown);
    world.StepSeconds(10.0);
    EXPECT_TRUE(Vector3::Approximately(emulator.HeadRotation().EulerAngles(), Vector3{settings.maximumPitch, 90, 0}, 1e-2f))
        << "the pitch stops at its limit";

    Hold(DesktopAction::MoveDown);
    world.StepSeconds(10.0);
    EXPECT_FLOAT_EQ(emulator.HeadPosition().y, settings.minimumHeadHeight);
}

TEST_F(DesktopEmulatorTest, HSwitchesToTrackedHandsThatPinchWithTheLeftButton) {
    world.Step();
    std::vector<std::uint32_t> gone;
    Subscription listening = XRDevices::deviceDisconnected.Subscribe([&gone](InputDevice d) { gone.push_back(d.Id()); });
    const std::uint32_t rightId = Controller(false).Id();

    Tap(DesktopAction::SwitchControllersAndHands);
    EXPECT_TRUE(emulator.UsesTrackedHands());
    EXPECT_EQ(gone.size(), 2u) << "both controllers leave the device list";
    EXPECT_FALSE(Controller(false).IsValid());
    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RuntimeController::Hands);
    EXPECT_TRUE(HeadsetRuntime::IsHandTrackingEnabled());
    EXPECT_EQ(HeadsetRuntime::GetConnectedControllers(), RuntimeController::Hands);
    const TrackedHandState& right = HeadsetRuntime::GetHand(Handedness::Right);
    EXPECT_EQ(right.bones.size(), 24u);
    EXPECT_EQ(right.rootPosition, emulator.HandPosition(Handedness::Right));

    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step();
    const int index = static_cast<int>(HandFinger::Index);
    EXPECT_EQ(HeadsetRuntime::GetHand(Handedness::Right).fingerPinchStrength[index], 1.0f);
    EXPECT_TRUE(HeadsetRuntime::GetHand(Handedness::Right).fingerPinching[index]);
    EXPECT_EQ(HeadsetRuntime::GetHand(Handedness::Left).fingerPinchStrength[index], 0.0f);

    input.SetHeld(DesktopMouseButton::Left, false);
    Tap(DesktopAction::SwitchControllersAndHands);
    EXPECT_FALSE(HeadsetRuntime::GetHand(Handedness::Right).tracked);
    ASSERT_TRUE(Controller(false).IsValid());
    EXPECT_NE(Controller(false).Id(), rightId) << "controllers come back as new devices";
}

TEST_F(DesktopEmulatorTest, WithoutFocusKeysAreIgnoredAndFocusIsLost) {
    int lost = 0;
    Subscription listening = HeadsetRuntime::inputFocusLost.Subscribe([&lost] { ++lost; });
    world.Step();
    input.focused = false;
    Hold(DesktopAction::MoveForward);
    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step(5);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(emulator.HeadPosition(), settings.startHeadPosition);
    EXPECT_EQ(Read(Controller(false), XRUsage::Trigger), 0.0f);
}

TEST_F(DesktopEmulatorTest, DrivesTheAnchorsOfARig) {
    SceneObject& rig = world.Spawn("Rig");
    rig.GetTransform().SetPosition({5, 0, 5});
    auto anchor = [&](const char* name, XRNode node) -> Transform& {
        SceneObject& object = world.Spawn(name, &rig.GetTransform());
        object.AddComponent<TrackedAnchor>().node = node;
        return object.GetTransform();
    };
    Transform& head = anchor("CenterEye", XRNode::Head);
    Transform& rightHand = anchor("RightHand", XRNode::RightController);
    Transform& leftHand = anchor("LeftHand", XRNode::LeftController);

    input.mouse = {0, 0};
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(head.Position(), Vector3{5, 0, 5} + settings.startHeadPosition));
    EXPECT_TRUE(Vector3::Approximately(rightHand.Position(), head.Position() + Vector3{0, 0, settings.handDistance}));

    Hold(DesktopAction::TurnLeft);
    world.StepSeconds(1.0);
    Hold(DesktopAction::TurnLeft, false);
    EXPECT_TRUE(Vector3::Approximately(head.Forward(), Vector3::Left(), 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(rightHand.Position(), head.Position() + Vector3{-settings.handDistance, 0, 0}, 1e-3f))
        << "the active hand stays in front of the view";
    EXPECT_TRUE(Vector3::Approximately(leftHand.Forward(), Vector3::Left(), 1e-3f)) << "so does the other one";
}

TEST(DesktopKeyMapTest, EveryActionHasItsOwnKeyAndAHelpLine) {
    std::set<DesktopKey> keys;
    for (int i = 0; i < static_cast<int>(DesktopAction::Count); ++i) {
        const DesktopKey key = DesktopKeyMap::KeyFor(static_cast<DesktopAction>(i));
        EXPECT_NE(key, DesktopKey::Count) << "action " << i << " has no key";
        EXPECT_TRUE(keys.insert(key).second) << DesktopKeyName(key) << " is bound twice";
    }
    const std::string help = XRLaunch::DesktopEmulatorHelpText();
    for (const DesktopBinding& binding : DesktopKeyMap::Bindings()) EXPECT_THAT(help, HasSubstr(binding.description));
    EXPECT_THAT(help, HasSubstr("  W            walk forward\n"));
    EXPECT_THAT(help, HasSubstr("  1            lower face button"));
    EXPECT_THAT(help, HasSubstr("wheel"));
    EXPECT_THAT(help, HasSubstr("left button  trigger (with tracked hands: pinch)"));
}

}  // namespace
}  // namespace ballpoint
