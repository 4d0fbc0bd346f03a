/*
 * Tries two controls in small worlds: a button pressed by a fingertip, and a joystick that can
 * take its vector from the right thumbstick. Each rig struct builds its world and adds listeners
 * that write events into the rig's own fields. A test then moves a tip or sets the stick, steps
 * the world and reads those fields. The step has to come between the two, because the controls
 * react to a change only while the world runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "engine/xr/XRUsage.h"
#include "input/InputBridge.h"
#include "interaction/JoystickControl.h"
#include "rig/PlayerVR.h"
#include "tests/support/TestWorld.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// A rig with two fingertips and one button at the origin (interim fingertip pressing).
struct ButtonRig {
    // Without `trigger` the button gets no collider at all, so only the press radius can make it
    // react. The tips start one metre to either side, out of reach in both setups.
    explicit ButtonRig(float pressRadius, bool trigger) {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& rig = world.Spawn("Rig");
        left = &world.Spawn("LeftTip", &rig.GetTransform()).GetTransform();
        right = &world.Spawn("RightTip", &rig.GetTransform()).GetTransform();
        left->SetPosition({-1, 0, 0});
        right->SetPosition({1, 0, 0});
        PlayerVR& player = rig.AddComponent<PlayerVR>();
        player.leftIndexFingerTip = left;
        player.rightIndexFingerTip = right;
        SceneObject& object = world.Spawn("Button");
        if (trigger) {
            BoxCollider& box = object.AddComponent<BoxCollider>();
            // Centred on the button, this reaches 0.02 to each side in x and z and 0.01 up and
            // down; the tip positions in the table below are chosen around those limits.
            box.SetSize({0.04f, 0.02f, 0.04f});
            box.SetTrigger(true);
        }
        button = &object.AddComponent<HoverButton>();
        button->pressRadius = pressRadius;
        // The listeners capture `this`, so a rig has to stay where it was built; copying or moving
        // it would leave them counting into the old one.
        button->onButtonDown.AddListener([this] { ++downs; });
        button->onButtonUp.AddListener([this] { ++ups; });
        button->onButtonIsPressed.AddListener([this] { ++held; });
    }
    TestWorld world{0.05f, 0.05f};
    Transform* left = nullptr;
    Transform* right = nullptr;
    HoverButton* button = nullptr;
    int downs = 0;
    int ups = 0;
    int held = 0;
};

// One tip position against one way of setting up the button; a `pressRadius` of 0 stands for no
// radius.
struct TouchRow {
    const char* name;
    float pressRadius;
    bool trigger;
    Vector3 tip;
    bool presses;
};

class HoverButtonFingertip : public ::testing::TestWithParam<TouchRow> {};

TEST_P(HoverButtonFingertip, PressesWhileATipIsOnItAndReleasesWhenItLeaves) {
    const TouchRow row = GetParam();
    // Each hand gets a fresh rig, so the counts start from zero both times.
    for (bool leftHand : {false, true}) {
        ButtonRig t(row.pressRadius, row.trigger);
        t.world.Step();
        (leftHand ? t.left : t.right)->SetPosition(row.tip);
        t.world.Step();
        EXPECT_EQ(t.button->IsTouched(), row.presses);
        EXPECT_EQ(t.downs, 0) << "the down event waits for the button delay";
        t.world.StepSeconds(0.4);
        EXPECT_EQ(t.downs, row.presses ? 1 : 0);
        // The held event repeats while the press lasts, hence a count above five; a row that must
        // not press passes this line with any count up to five.
        EXPECT_EQ(t.held > 5, row.presses);
        EXPECT_EQ(t.ups, 0);
        (leftHand ? t.left : t.right)->SetPosition({0, 1, 0});
        t.world.Step();
        EXPECT_FALSE(t.button->IsTouched());
        t.world.StepSeconds(0.4);
        EXPECT_EQ(t.ups, row.presses ? 1 : 0);
        EXPECT_EQ(t.downs, row.presses ? 1 : 0) << "one press per touch";
    }
}

// The radius rows lie just either side of 0.03: (0.02, 0.02) is about 0.028 away, (0.03, 0.01)
// about 0.032. In RadiusOrTrigger, 0.019 is beyond the radius of 0.01 but within the trigger's
// half width of 0.02.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoverButtonFingertip,
    ::testing::Values(TouchRow{"InsideTheTrigger", 0, true, {0.015f, 0.005f, -0.015f}, true},
                      TouchRow{"BesideTheTrigger", 0, true, {0.03f, 0, 0}, false},
                      TouchRow{"WithinTheRadius", 0.03f, false, {0.02f, 0.02f, 0}, true},
                      TouchRow{"OutsideTheRadius", 0.03f, false, {0.03f, 0.01f, 0}, false},
                      TouchRow{"RadiusOrTrigger", 0.01f, true, {0.019f, 0, 0}, true},
                      TouchRow{"NeitherAuthored", 0, false, {0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<TouchRow>& row) { return std::string(row.param.name); });

TEST(HoverButtonFingertipTest, ASolidColliderIsNoTrigger) {
    ButtonRig t(0, false);
    t.button->Owner().AddComponent<BoxCollider>();
    t.world.Step();
    t.right->SetPosition({0, 0, 0});
    t.world.StepSeconds(0.5);
    EXPECT_EQ(t.downs, 0);
}

// A right controller whose thumbstick the bridge reads, and a joystick on the table.
struct StickRig {
    explicit StickRig(bool follow) {
        auto backend = std::make_unique<SimulatedBackend>();
        // Taken before the move, since `backend` is null afterwards.
        sim = backend.get();
        world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(backend)));
        right = sim->AddController(Handedness::Right, "Right Touch");
        world.Spawn("InputBridge").AddComponent<InputBridge>();
        joystick = &world.SpawnWith<JoystickControl>("Joystick");
        joystick->followThumbstick = follow;
        joystick->onJoystickVectorChange.AddListener([this](Vector2 vector) { last = vector; });
    }
    void Stick(Vector2 value) { sim->Device(right).Set(XRUsage::Primary2DAxis, value); }
    TestWorld world;
    SimulatedBackend* sim = nullptr;
    std::uint32_t right = 0;
    JoystickControl* joystick = nullptr;
    // A value no stick gives, so a test that expects (0, 0) also proves that the event came.
    Vector2 last{9, 9};
};

TEST(JoystickThumbstickTest, FollowsTheRightThumbstickWhenAsked) {
    StickRig t(true);
    t.Stick({0.5f, -0.25f});
    t.world.Step(2);
    EXPECT_EQ(t.joystick->LeverVector, (Vector2{0.5f, -0.25f}));
    EXPECT_EQ(t.last, (Vector2{0.5f, -0.25f}));
    // −1..1 becomes 0..100: (0.5 + 1) / 2 × 100 = 75.
    EXPECT_FLOAT_EQ(t.joystick->LeverPercentageX, 75);
    t.Stick({0, 0});
    t.world.Step(2);
    EXPECT_EQ(t.last, (Vector2{0, 0}));
}

// The stick rests at (0.2, 0.2), not at zero, when the code sets the lever. So it is a change of
// the stick that takes the lever over, here 0.1 on one axis, and not a pushed stick as such.
TEST(JoystickThumbstickTest, AVectorSetFromCodeStaysWhileTheStickIsStill) {
    StickRig t(true);
    t.Stick({0.2f, 0.2f});
    t.world.Step(2);
    t.joystick->SetLeverVector({-1, 0.5f});
    t.world.Step(3);
    EXPECT_EQ(t.last, (Vector2{-1, 0.5f}));
    t.Stick({0.3f, 0.2f});
    t.world.Step(2);
    EXPECT_EQ(t.last, (Vector2{0.3f, 0.2f}));
}

TEST(JoystickThumbstickTest, IgnoresTheThumbstickByDefault) {
    StickRig t(false);
    t.Stick({0.5f, 0.5f});
    t.world.Step(3);
    EXPECT_EQ(t.last, (Vector2{0, 0}));
}

}  // namespace
}  // namespace ballpoint
