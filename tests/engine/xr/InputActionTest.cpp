/*
 * Tests how input actions turn XR device values into readings, press edges and events. A binding
 * path is parsed into a node and a usage; an enabled action then follows that value from step to
 * step, and a disabled one reads zero. The fixture provides a world with one right controller,
 * whose values tests change through Right() before stepping the world. The last tests cover
 * actions that are destroyed in the middle of a frame and sets that switch all their actions
 * together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "engine/xr/InputActionSet.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::HasSubstr;

// Valid paths must give the node and usage and print back as the same text. Usage names are
// case-sensitive, so "Grip" is refused where "grip" is accepted. The node and usage of an invalid
// row are placeholders that are not compared.
TEST(InputBindingTest, PathsNameANodeAndAUsage) {
    struct Case {
        const char* path;
        bool valid;
        XRNode node;
        XRUsage usage;
        const char* error;
    };
    const Case cases[] = {
        {"controller/left/grip", true, XRNode::LeftController, XRUsage::Grip, ""},
        {"controller/right/primary2DAxisClick", true, XRNode::RightController, XRUsage::Primary2DAxisClick, ""},
        {"head/devicePosition", true, XRNode::Head, XRUsage::DevicePosition, ""},
        {"controller/left/Grip", false, {}, {}, "unknown usage \"Grip\""},
        {"controller/middle/grip", false, {}, {}, "expected head/<usage>"},
        {"controller/left/", false, {}, {}, "unknown usage \"\""},
        {"", false, {}, {}, "expected head/<usage>"},
    };
    for (const Case& c : cases) {
        auto binding = InputBinding::Parse(c.path);
        ASSERT_EQ(binding.Ok(), c.valid) << c.path;
        if (c.valid) {
            EXPECT_EQ(binding->node, c.node) << c.path;
            EXPECT_EQ(binding->usage, c.usage) << c.path;
            EXPECT_EQ(binding->Path(), c.path);
        } else {
            EXPECT_THAT(binding.ErrorMessage(), HasSubstr(c.error)) << c.path;
            // The whole path must appear in quotes in the message, so even the empty path is
            // visible, as a pair of quotes.
            EXPECT_THAT(binding.ErrorMessage(), HasSubstr(std::string("\"") + c.path + "\""));
        }
    }
}

// Shared setup for the action tests. The member order matters: world is declared before xr, which
// is built on the world's engine and therefore has to be destroyed first. The Step in the
// constructor lets the new controller be polled before a test begins.
class InputActionTest : public ::testing::Test {
protected:
    InputActionTest() : xr(world.GetEngine()) {
        right = xr.backend.AddController(Handedness::Right);
        world.Step();
    }
    XRDeviceState& Right() { return xr.backend.Device(right); }

    TestWorld world;
    SimulatedXR xr;
    std::uint32_t right = 0;
};

// Follows two value actions through enabling, changing, returning to rest and disabling. A change
// to a nonzero value performs the action; an unchanged value or a return to zero does not.
TEST_F(InputActionTest, ValueActionsFollowTheirBindingWhileEnabled) {
    InputAction trigger("trigger", InputActionType::Value, "controller/right/trigger");
    InputAction stick("stick", InputActionType::Value, "controller/right/primary2DAxis");
    Right().Set(XRUsage::Trigger, 0.3f);
    Right().Set(XRUsage::Primary2DAxis, Vector2{0.6f, 0.8f});
    world.Step();
    EXPECT_EQ(trigger.ReadFloat(), 0.0f) << "a disabled action reads zero";

    trigger.Enable();
    stick.Enable();
    EXPECT_EQ(trigger.ReadFloat(), 0.3f) << "enabling shows the present value at once";
    EXPECT_EQ(stick.ReadVector2(), (Vector2{0.6f, 0.8f}));
    // Read as a single number, a stick gives its length: 0.6 squared plus 0.8 squared is 1.
    EXPECT_FLOAT_EQ(stick.ReadFloat(), 1.0f);
    EXPECT_FALSE(trigger.WasPerformedThisFrame()) << "enabling invents no edge";

    Right().Set(XRUsage::Trigger, 0.5f);
    world.Step();
    EXPECT_EQ(trigger.ReadFloat(), 0.5f);
    EXPECT_TRUE(trigger.WasPerformedThisFrame());
    EXPECT_FALSE(stick.WasPerformedThisFrame()) << "unchanged";

    Right().Set(XRUsage::Trigger, 0.0f);
    world.Step();
    EXPECT_FALSE(trigger.WasPerformedThisFrame()) << "going back to rest performs nothing";
    trigger.Disable();
    EXPECT_EQ(stick.ReadFloat(), 1.0f);
    EXPECT_EQ(trigger.ReadFloat(), 0.0f);
}

TEST_F(InputActionTest, ButtonActionsArePressedFromThePressPointAndPerformOncePerPress) {
    InputAction grip("grip", InputActionType::Button, "controller/right/grip");
    grip.Enable();
    int performed = 0;
    Subscription counting = grip.performed.Subscribe([&performed] { ++performed; });
    struct Frame {
        float value;
        bool pressed, pressedThisFrame, releasedThisFrame;
    };
    const Frame frames[] = {
        {0.49f, false, false, false}, {0.5f, true, true, false}, {0.9f, true, false, false},
        {0.2f, false, false, true},   {1.0f, true, true, false},
    };
    for (const Frame& f : frames) {
        Right().Set(XRUsage::Grip, f.value);
        world.Step();
        EXPECT_EQ(grip.IsPressed(), f.pressed) << f.value;
        EXPECT_EQ(grip.WasPressedThisFrame(), f.pressedThisFrame) << f.value;
        EXPECT_EQ(grip.WasReleasedThisFrame(), f.releasedThisFrame) << f.value;
    }
    EXPECT_EQ(performed, 2);
}

TEST_F(InputActionTest, AnUnknownBindingWarnsAndReadsZero) {
    InputAction broken("broken", InputActionType::Value, "controller/right/squeeze");
    // The warning is already in the log after construction, before the action is enabled or a
    // frame has run.
    EXPECT_TRUE(world.Log().Contains(
        "Input action \"broken\": binding path \"controller/right/squeeze\": unknown usage \"squeeze\""));
    EXPECT_FALSE(broken.HasBinding());
    broken.Enable();
    world.Step();
    EXPECT_EQ(broken.ReadFloat(), 0.0f);
}

TEST_F(InputActionTest, AnActionDestroyedWhileEnabledLeavesTheFrameSafe) {
    auto doomed = std::make_unique<InputAction>("doomed", InputActionType::Button, "controller/right/primaryButton");
    InputAction survivor("survivor", InputActionType::Button, "controller/right/primaryButton");
    doomed->Enable();
    survivor.Enable();
    int survivorPerformed = 0;
    Subscription a = survivor.performed.Subscribe([&] { ++survivorPerformed; });
    // The callback destroys the very action whose event is being raised. The survivor is bound to
    // the same button and must still perform in that frame, so the pass over the enabled actions
    // has to cope with one disappearing.
    Subscription b = doomed->performed.Subscribe([&] { doomed.reset(); });
    Right().Set(XRUsage::PrimaryButton, true);
    world.Step();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(survivorPerformed, 1);
    // Passes by not crashing: a second frame would touch the destroyed action if it were still
    // registered. Afterwards subscription b ends, although its event is already gone.
    world.Step();
}

TEST_F(InputActionTest, ASetEnablesAndDisablesEveryActionOfEveryMap) {
    InputActionSet set("Controls");
    InputActionMap& move = set.AddMap("Move");
    InputAction& turn = move.AddAction("Turn", InputActionType::Value, "controller/right/primary2DAxis");
    InputAction& jump = set.AddMap("Act").AddAction("Jump", InputActionType::Button, "controller/right/primaryButton");
    // The turn reference was taken before the second map was added and is compared by address
    // here, so adding a map must not move existing actions. Lookup needs the form "Map/Action": a
    // bare action name, or the wrong map, finds nothing.
    EXPECT_EQ(set.FindAction("Move/Turn"), &turn);
    EXPECT_EQ(set.FindAction("Act/Jump"), &jump);
    EXPECT_EQ(set.FindAction("Jump"), nullptr);
    EXPECT_EQ(set.FindAction("Move/Jump"), nullptr);

    set.Enable();
    EXPECT_TRUE(turn.IsEnabled());
    EXPECT_TRUE(jump.IsEnabled());
    set.Disable();
    EXPECT_FALSE(turn.IsEnabled());
    EXPECT_FALSE(jump.IsEnabled());
}

}  // namespace
}  // namespace ballpoint
