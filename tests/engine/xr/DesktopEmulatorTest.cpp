/*
 * Plays mouse and keyboard states into the desktop headset emulator and checks what the rest of
 * the engine sees of it. A test changes the shared input, steps the world by one or more frames of
 * 0.1 s, and then reads the result through the device list, the headset runtime, the emulator
 * itself or the transforms of a rig. Input is a lasting state rather than a queue of events: keys,
 * buttons, mouse position and wheel movement stay as set until the test changes them. Expected
 * positions are computed from the same settings the emulator is built with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <cmath>

#include "engine/math/MathPrint.h"
#include "engine/math/Mathf.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeletonPoser.h"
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

// Starting level makes the geometry below easy to follow.
DesktopEmulatorSettings LevelStart() {
    DesktopEmulatorSettings settings;
    // With no pitch the head looks straight along +z, so view distance is simply added to the
    // eye's z.
    settings.startPitch = 0;
    return settings;
}

class DesktopEmulatorTest : public ::testing::Test {
protected:
    DesktopEmulatorTest()
        : module(world.GetEngine().AddModule(
              std::make_unique<XRModule>(std::make_unique<DesktopEmulatorBackend>(LevelStart())))),
          emulator(*module.BackendAs<DesktopEmulatorBackend>()) {
        // The emulator asks for the input through this function, so a change to input takes effect
        // with a later step.
        emulator.SetInputSource([this] { return input; });
    }

    void Hold(DesktopAction action, bool held = true) { input.SetHeld(DesktopKeyMap::KeyFor(action), held); }
    // One frame pressed and one released, so the next Tap counts as a new press.
    void Tap(DesktopAction action) {
        Hold(action);
        world.Step();
        Hold(action, false);
        world.Step();
    }
    // Looks the device up anew on each call, because switching to tracked hands and back replaces
    // the controllers with new devices.
    InputDevice Controller(bool left) {
        return XRDevices::FirstDeviceWith(CharacteristicsOf(left ? XRNode::LeftController : XRNode::RightController));
    }
    float Read(InputDevice device, XRUsage usage) {
        // Starting at -1 keeps a value that was never written apart from a real reading of 0 or 1.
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
    // Declared before the two references below, since members are initialised in this order: the
    // module is added to this world's engine, and the emulator comes out of the module.
    TestWorld world{FRAME};
    XRModule& module;
    DesktopEmulatorBackend& emulator;
    // The right hand is the active one at the start, and the StickUp and StickRight keys show up
    // on its controller.
    Vector2 Stick() {
        Vector2 stick;
        Controller(false).TryGetFeatureValue(XRUsage::Primary2DAxis, stick);
        return stick;
    }

    DesktopInputState input;
    DesktopEmulatorSettings settings = LevelStart();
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

TEST_F(DesktopEmulatorTest, TheCursorPlacesTheActiveFingertipOnItsRayAtTheWheelsDepth) {
    world.Step();
    const Vector3 leftBefore = Position(Controller(true));
    const Vector3 eye = settings.startHeadPosition;
    const float d = settings.handDistance;
    // Half the height of the view at a distance of 1; times d it is how far the top edge lies
    // above the centre at that depth.
    const float halfHeight = std::tan(settings.verticalFieldOfView * 0.5f * Mathf::DEG2RAD);
    // Checks three things for one cursor position: where the emulator says the fingertip is, that
    // the controller's own pose leads to the same point, and where the hand lies beside it.
    const auto tipAt = [&](Vector3 expected, const char* what) {
        EXPECT_TRUE(Vector3::Approximately(emulator.FingertipPosition(Handedness::Right), expected, 1e-4f))
            << what << ": " << emulator.FingertipPosition(Handedness::Right);
        const Vector3 hand = Position(Controller(false));
        EXPECT_TRUE(Vector3::Approximately(hand + emulator.HandTilt(Handedness::Right) * settings.fingertipOffset, expected, 1e-4f))
            << what << ": the controller holds the fingertip there";
        // Undoing the head's rotation gives positions as the eye sees them, where y is up the
        // screen and x is to the right.
        const Vector3 handSeen = Quaternion::Inverse(emulator.HeadRotation()) * (hand - eye);
        const Vector3 tipSeen = Quaternion::Inverse(emulator.HeadRotation()) * (expected - eye);
        EXPECT_LT(handSeen.y, tipSeen.y - 0.02f) << what << ": the hand is below its fingertip, not in front of it";
        EXPECT_GT(handSeen.x, tipSeen.x) << what << ": and to its right";
    };

    input.mouse = {0, 0};
    world.Step();
    tipAt(eye + Vector3{0, 0, d}, "centre");

    // A window twice as wide as high: the right edge is twice as far out as the top edge is up.
    input.aspect = 2;
    // Mouse coordinates run from the centre, with 1 at an edge: x becomes 1 * 2 * halfHeight * d,
    // y becomes -0.5 * halfHeight * d. The depth d is measured along the view, not along the
    // slanted ray.
    input.mouse = {1, -0.5f};
    world.Step();
    tipAt(eye + Vector3{2 * halfHeight * d, -0.5f * halfHeight * d, d}, "right edge, wide window");
    EXPECT_EQ(Position(Controller(true)), leftBefore) << "the other hand stays";
    Vector3 velocity;
    ASSERT_TRUE(Controller(false).TryGetFeatureValue(XRUsage::DeviceVelocity, velocity));
    EXPECT_GT(velocity.x, 0.1f) << "the hand moved right during the frame";

    input.mouse = {0, 0};
    input.wheelDelta = 2;
    world.Step();
    tipAt(eye + Vector3{0, 0, d + 2 * settings.wheelStep}, "two notches");
    // wheelDelta is still 2, so this frame turns the wheel two more notches, now fine ones on top
    // of the coarse.
    Hold(DesktopAction::FineDepth);
    world.Step();
    tipAt(eye + Vector3{0, 0, d + 2 * settings.wheelStep + 2 * settings.fineWheelStep}, "two fine notches");
    Hold(DesktopAction::FineDepth, false);
    input.wheelDelta = 100;
    world.Step();
    tipAt(eye + Vector3{0, 0, settings.maximumHandDistance}, "as far as it goes");
}

TEST_F(DesktopEmulatorTest, TheDrawingAidKeepsAStrokeOnAPlaneThroughItsStart) {
    const Vector3 eye = settings.startHeadPosition;
    const float d = settings.handDistance;
    const float halfHeight = std::tan(settings.verticalFieldOfView * 0.5f * Mathf::DEG2RAD);
    const auto tip = [&] { return emulator.FingertipPosition(Handedness::Right); };
    const auto press = [&](bool held) { input.SetHeld(DesktopMouseButton::Left, held); };

    // Each tap moves on to the next aid: Off, Horizontal, Facing and back to Off.
    Tap(DesktopAction::DrawingAid);
    EXPECT_EQ(emulator.DrawingAid(), DesktopDrawingAid::Horizontal);
    input.mouse = {0, -0.5f};
    press(true);
    world.Step();
    const Vector3 start = tip();
    // The stroke began 0.5 * halfHeight * d below the eye. At -0.25 the ray falls half as steeply,
    // so it meets that level at twice the distance, 2 * d; at -0.2, further down, it is 0.5 / 0.2
    // = 2.5 times d.
    input.mouse = {0.2f, -0.25f};  // up the screen: farther away on the level plane
    world.Step();
    EXPECT_NEAR(tip().y, start.y, 1e-4f) << "the stroke does not climb";
    EXPECT_NEAR(tip().z, eye.z + 2 * d, 1e-4f);
    input.mouse = {0, 0.5f};  // above the horizon: the plane is out of reach, the tip stays
    const Vector3 lastOnPlane = tip();
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(tip(), lastOnPlane));
    input.mouse = {0, -0.2f};
    world.Step();
    EXPECT_NEAR(tip().z, eye.z + 2.5f * d, 1e-4f) << "on the plane, beyond the wheel's reach";
    const Vector3 strokeEnd = tip();
    press(false);
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(tip(), strokeEnd)) << "letting go leaves the fingertip at the stroke's end";
    input.wheelDelta = -1;
    world.Step();
    // Left at -1, the wheel would pull the fingertip closer in each of the following frames.
    input.wheelDelta = 0;
    EXPECT_NEAR(tip().z, strokeEnd.z - settings.wheelStep, 1e-4f) << "the wheel takes it on from there";

    Tap(DesktopAction::DrawingAid);
    EXPECT_EQ(emulator.DrawingAid(), DesktopDrawingAid::Facing);
    input.mouse = {0, 0};
    // A frame without the button brings the fingertip to the centre first, so the stroke starts
    // there.
    world.Step();
    press(true);
    world.Step();
    const float facingDepth = tip().z;
    input.mouse = {0.5f, 0.5f};
    world.Step();
    // The head looks along +z, so a plane facing it has the same z everywhere.
    EXPECT_NEAR(tip().z, facingDepth, 1e-4f) << "the stroke keeps its distance";
    EXPECT_GT(tip().y, eye.y + 0.1f * halfHeight);

    press(false);
    Tap(DesktopAction::DrawingAid);
    EXPECT_EQ(emulator.DrawingAid(), DesktopDrawingAid::Off);
}

TEST_F(DesktopEmulatorTest, AHeldStickKeyTiltsTheStickGraduallyAndKeepsItMovingAtAHandsPace) {
    const float period = 1.0f / settings.stickMovesPerSecond;
    Hold(DesktopAction::StickUp);
    world.Step();
    // The first frame already gives one move's share of the ramp.
    EXPECT_NEAR(Stick().y, period / settings.stickRampTime, 0.02f) << "the press tilts it at once, partly";
    Vector2 previous = Stick();
    int moves = 0;
    for (int frame = 0; frame < 20; ++frame) {  // two seconds
        world.Step();
        if (Stick() != previous) ++moves;
        previous = Stick();
    }
    // Two seconds should bring 2 * stickMovesPerSecond moves; up to three fewer still pass, as
    // moves and frames need not line up.
    EXPECT_GE(moves, static_cast<int>(2 * settings.stickMovesPerSecond) - 3) << "a held stick keeps moving";
    EXPECT_LE(moves, 20);
    EXPECT_NEAR(Stick().y, 1.0f, 2 * settings.stickTremor);
    Hold(DesktopAction::StickUp, false);
    world.Step();
    EXPECT_EQ(Stick(), Vector2::Zero()) << "let go, it springs back";
    world.Step();
    EXPECT_EQ(Stick(), Vector2::Zero()) << "and rests";
}

TEST_F(DesktopEmulatorTest, ANewSceneStartsTheHeadAtItsStartLookingAtTheTarget) {
    EXPECT_FLOAT_EQ(DesktopEmulatorBackend().HeadRotation().EulerAngles().x, DesktopEmulatorSettings{}.startPitch)
        << "by default the view starts looking down at a table";

    // Turns and walks the head away first, so that ResetView has something to undo.
    Hold(DesktopAction::TurnRight);
    Hold(DesktopAction::MoveForward);
    input.mouse = {0.5f, 0.5f};
    world.StepSeconds(1.0);
    const Vector3 target{0.2f, 1.0f, 0.6f};
    emulator.ResetView(target);
    // No step comes in between: the call itself moves the head and the hand, even with the keys
    // still held.
    EXPECT_EQ(emulator.HeadPosition(), settings.startHeadPosition);
    const Vector3 toTarget = (target - settings.startHeadPosition).Normalized();
    EXPECT_TRUE(Vector3::Approximately(emulator.HeadRotation() * Vector3::Forward(), toTarget, 1e-4f));
    const float reach = Vector3::Distance(emulator.FingertipPosition(Handedness::Right), emulator.HeadPosition());
    const float targetDistance = Vector3::Distance(target, settings.startHeadPosition);
    EXPECT_LT(reach, targetDistance);
    EXPECT_GT(reach, targetDistance - 0.15f) << "the fingertip starts within a few notches of the target";
}

TEST_F(DesktopEmulatorTest, MouseButtonsAreTheActiveHandsTriggerAndGripAndTabSwitchesHands) {
    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step();
    EXPECT_EQ(Read(Controller(false), XRUsage::Trigger), 1.0f);
    EXPECT_EQ(Read(Controller(true), XRUsage::Trigger), 0.0f);
    // In the runtime's names the right hand is Secondary and the left hand Primary, while XRUsage
    // leaves the side to the device.
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::SecondaryIndexTrigger));
    EXPECT_GT(Read(Controller(false), XRUsage::IndexTouch), 0.0f);

    input.SetHeld(DesktopMouseButton::Left, false);
    input.SetHeld(DesktopMouseButton::Right, true);
    Hold(DesktopAction::SwitchHand);
    world.Step(3);  // held for three frames: switches once
    EXPECT_EQ(emulator.ActiveHand(), Handedness::Left);
    // The held button acts on the hand that is active now, so the right hand has no grip although
    // the mouse button is the right one.
    EXPECT_EQ(Read(Controller(true), XRUsage::Grip), 1.0f);
    EXPECT_EQ(Read(Controller(false), XRUsage::Grip), 0.0f);
    EXPECT_TRUE(HeadsetRuntime::IsHeld(RuntimeButton::PrimaryHandTrigger));
}

TEST_F(DesktopEmulatorTest, KeysWorkSticksFaceButtonsStartAndBack) {
    // Ties one key to the two ways of reading it, as a controller feature and as a runtime button.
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
        // WentDown and WentUp tell of a change in the latest frame, so each is checked right after
        // the single step that causes it.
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
    world.StepSeconds(1.0);
    // Two keys together give a diagonal of length 1, about (0.71, 0.71), not (1, 1). After a
    // second the ramp is over, but the tremor remains, hence the tolerance.
    EXPECT_TRUE(Vector2::Approximately(Stick(), Vector2{1, 1}.Normalized(), 2 * settings.stickTremor));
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
        // Full tilt after a single frame: these keys have neither the gradual ramp nor the tremor
        // of StickUp.
        EXPECT_EQ(own, c.stick);
        EXPECT_EQ(other, Vector2::Zero());
        // The release takes effect in the next step, together with the next key, so the two never
        // overlap.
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
    // Facing +x, walking forward for a second changes x alone, by moveSpeed.
    EXPECT_TRUE(Vector3::Approximately(emulator.HeadPosition() - before, Vector3{settings.moveSpeed, 0, 0}, 1e-3f));

    Hold(DesktopAction::LookDown);
    // Long enough to reach the limit; the yaw of 90 degrees from the turn must stay untouched.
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
    // The cursor puts the tracked index tip where it puts a controller's fingertip, pinching or not.
    const auto indexTip = [](const TrackedHandState& hand) {
        return hand.rootPosition + hand.rootRotation * HandSkeletonPoser::BoneInHandSpace(hand, HandBone::INDEX_TIP);
    };
    EXPECT_TRUE(Vector3::Approximately(indexTip(right), emulator.FingertipPosition(Handedness::Right), 1e-5f));

    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(indexTip(HeadsetRuntime::GetHand(Handedness::Right)),
                                       emulator.FingertipPosition(Handedness::Right), 1e-5f));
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
    // One frame with focus first, so that losing it is a change that can be reported.
    world.Step();
    input.focused = false;
    Hold(DesktopAction::MoveForward);
    input.SetHeld(DesktopMouseButton::Left, true);
    world.Step(5);
    // Five frames without focus raise the event once, not once per frame.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(emulator.HeadPosition(), settings.startHeadPosition);
    EXPECT_EQ(Read(Controller(false), XRUsage::Trigger), 0.0f);
}

TEST_F(DesktopEmulatorTest, DrivesTheAnchorsOfARig) {
    SceneObject& rig = world.Spawn("Rig");
    // Away from the origin, so a pose applied in world space instead of relative to the rig would
    // fail.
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
    // The controller's transform carries the fingertip at a fixed offset, so TransformPoint yields
    // the tip in the world.
    const auto tipOf = [&](Transform& hand) { return hand.TransformPoint(settings.fingertipOffset); };
    EXPECT_TRUE(Vector3::Approximately(tipOf(rightHand), head.Position() + Vector3{0, 0, settings.handDistance}));

    Hold(DesktopAction::TurnLeft);
    world.StepSeconds(1.0);
    Hold(DesktopAction::TurnLeft, false);
    EXPECT_TRUE(Vector3::Approximately(head.Forward(), Vector3::Left(), 1e-3f));
    // After the left turn, straight ahead is -x, so handDistance counts along that axis.
    EXPECT_TRUE(Vector3::Approximately(tipOf(rightHand), head.Position() + Vector3{-settings.handDistance, 0, 0}, 1e-3f))
        << "the active fingertip stays in front of the view";
    // A hand that the mouse does not move keeps its own tilt relative to the head, so both
    // rotations are combined.
    const Vector3 leftForward = head.Rotation() * emulator.HandTilt(Handedness::Left) * Vector3::Forward();
    EXPECT_TRUE(Vector3::Approximately(leftHand.Forward(), leftForward, 1e-3f)) << "the other hand turns with the head";
}

TEST(DesktopKeyMapTest, EveryActionHasItsOwnKeyAndAHelpLine) {
    std::set<DesktopKey> keys;
    // Count stands after the last action, and a result of DesktopKey::Count from KeyFor is taken
    // as the mark of an unbound action.
    for (int i = 0; i < static_cast<int>(DesktopAction::Count); ++i) {
        const DesktopKey key = DesktopKeyMap::KeyFor(static_cast<DesktopAction>(i));
        EXPECT_NE(key, DesktopKey::Count) << "action " << i << " has no key";
        EXPECT_TRUE(keys.insert(key).second) << DesktopKeyName(key) << " is bound twice";
    }
    const std::string help = XRLaunch::DesktopEmulatorHelpText();
    for (const DesktopBinding& binding : DesktopKeyMap::Bindings()) EXPECT_THAT(help, HasSubstr(binding.description));
    // The spaces are part of the check: W with 12 spaces and, further down, left button with 2
    // both fill 13 characters, so the descriptions line up.
    EXPECT_THAT(help, HasSubstr("  W            walk forward\n"));
    EXPECT_THAT(help, HasSubstr("  1            lower face button"));
    EXPECT_THAT(help, HasSubstr("wheel"));
    EXPECT_THAT(help, HasSubstr("left button  trigger (with tracked hands: pinch)"));
}

}  // namespace
}  // namespace ballpoint
