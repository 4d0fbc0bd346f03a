/*
 * Drives DesktopOverlay through a simulated window and checks the text it shows. Key and mouse
 * state is kept in a WindowInput, injected into the render module, and read from there by the
 * desktop emulator through its input source when the world steps. The fixture sets up the render
 * module and the emulator, and each of its tests then installs an overlay on the two. The goal
 * lines per scene are static and are checked without the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/DesktopOverlay.h"
#include "app/InputSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/XRModule.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::HasSubstr;

class DesktopOverlayTest : public ::testing::Test {
protected:
    DesktopOverlayTest() {
        Engine& engine = world.GetEngine();
        render = &engine.AddModule(std::move(RenderModule::Create(RenderSettings{})).Value());
        emulator = engine.AddModule(std::make_unique<XRModule>(std::make_unique<DesktopEmulatorBackend>()))
                       .BackendAs<DesktopEmulatorBackend>();
        // The lambda reads the render module when it is called, not now, so the emulator sees
        // whatever Step() injected last.
        emulator->SetInputSource([this] { return DesktopInputFromWindow(render->Input()); });
        input.focused = true;
        input.windowWidth = 1280;
        input.windowHeight = 720;
    }
    // The input keeps its state between steps, so a key set as held stays down until it is set
    // back.
    void Step() {
        render->InjectInput(input);
        world.Step();
    }
    // Takes two frames, one with the key down and one with it up. Without the second, two taps of
    // the same key would look like one long hold.
    void Tap(Key key) {
        input.SetHeld(key, true);
        Step();
        input.SetHeld(key, false);
        Step();
    }

    TestWorld world;
    // Both pointers only observe: the modules belong to the engine inside world.
    RenderModule* render = nullptr;
    DesktopEmulatorBackend* emulator = nullptr;
    WindowInput input;
};

TEST_F(DesktopOverlayTest, TheKeyMapShowsAtTheFirstStartOnlyAndF1TogglesIt) {
    DesktopOverlay& first = DesktopOverlay::Install(*emulator, *render);
    Step();
    EXPECT_TRUE(first.HelpShown());
    EXPECT_EQ(Settings::GetInt(DesktopOverlay::HELP_SEEN), 1);
    Tap(Key::F1);
    EXPECT_FALSE(first.HelpShown());
    Tap(Key::F1);
    EXPECT_TRUE(first.HelpShown());

    // Installing again in the same world plays the part of a later start, because the HELP_SEEN
    // value written by the first overlay is still in the settings.
    DesktopOverlay& later = DesktopOverlay::Install(*emulator, *render);
    Step();
    EXPECT_FALSE(later.HelpShown()) << "seen once, then only on F1";
}

TEST_F(DesktopOverlayTest, KeysAndPressesThatDoNothingAreSaidAndTheStatusFollowsTheEmulator) {
    DesktopOverlay& overlay = DesktopOverlay::Install(*emulator, *render);
    Step();
    EXPECT_THAT(overlay.StatusLine(), HasSubstr("Right hand"));
    EXPECT_THAT(overlay.StatusLine(), HasSubstr("controllers"));

    Tap(Key::V);
    EXPECT_THAT(overlay.Message(), HasSubstr("V does nothing"));
    Tap(Key::Enter);
    EXPECT_THAT(overlay.Message(), HasSubstr("Enter does nothing"));
    input.SetHeld(MouseButton::Left, true);
    Step();
    EXPECT_THAT(overlay.Message(), HasSubstr("Nothing to draw on here")) << "no level in this world";
    input.SetHeld(MouseButton::Left, false);

    Tap(Key::Tab);
    Tap(Key::H);
    EXPECT_THAT(overlay.StatusLine(), HasSubstr("Left hand"));
    EXPECT_THAT(overlay.StatusLine(), HasSubstr("tracked hands (H: controllers)"));
    EXPECT_THAT(overlay.Message(), HasSubstr("Tracked hands"));
    Tap(Key::F);
    EXPECT_THAT(overlay.StatusLine(), HasSubstr("level plane"));

    // The extra half second puts the clock clearly past the message's lifetime instead of on its
    // edge.
    world.StepSeconds(DesktopOverlay::MESSAGE_SECONDS + 0.5);
    EXPECT_EQ(overlay.Message(), "") << "messages go after a few seconds";
}

TEST(DesktopOverlayGoalTest, EachSceneSaysWhatToDo) {
    EXPECT_THAT(DesktopOverlay::GoalFor("Boot"), HasSubstr("menu"));
    EXPECT_THAT(DesktopOverlay::GoalFor("Menu"), HasSubstr("START"));
    EXPECT_THAT(DesktopOverlay::GoalFor("Freemode"), HasSubstr("paint"));
}

// Before the ball runs, the tutorial's line sends the player to the board's NEXT, not to START.
TEST(DesktopOverlayGoalTest, TheTutorialPointsAtItsBoard) {
    TestWorld world;
    EXPECT_THAT(DesktopOverlay::GoalFor("Level0"), HasSubstr("NEXT"));
    EXPECT_THAT(DesktopOverlay::GoalFor("Level0"), ::testing::Not(HasSubstr("START")));
}

}  // namespace
}  // namespace ballpoint
