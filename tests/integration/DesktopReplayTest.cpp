#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/XRModule.h"
#include "engine/core/SceneQuery.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "tests/integration/ControlGeometry.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

constexpr int SECOND = 72;
// Three level strokes side by side over the gap, a little below the start platform's top.
constexpr float STROKE_XS[] = {-0.02f, 0.0f, 0.02f};
constexpr float STROKE_Y = 0.885f;
constexpr float STROKE_FROM_Z = 0.53f;
constexpr float STROKE_TO_Z = 0.8f;
constexpr float ROLLING_SPEED = 0.3f;
constexpr float FINISH_Z = 0.8f;
// The ball speed knob goes this far towards its high end.
constexpr Vector3 SPEED_UP{0.03f, 0, 0};
// The lever is pushed away from the player while the ball is slow.
constexpr Vector3 LEVER_PUSH{0, 0, 0.05f};

std::filesystem::path DesktopReplayPath() { return LevelSession::ContentDir() / "replays" / "DesktopFromBoot.input"; }

bool Loaded(const LevelSession& session, const std::string& name) {
    return !session.Loads().empty() && session.Loads().back().name == name;
}

Key KeyOf(DesktopAction action) { return KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(action))); }

void ThroughTheMenu(LevelSession& session, DesktopPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Menu") && FindFirst<MenuUI>(); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    const Ref<MenuUI> menu(FindFirst<MenuUI>());
    ASSERT_TRUE(menu->levelModeButton && menu->levelModeStartButton);
    player.Press(*menu->levelModeButton);
    player.Wait(SECOND / 2);
    ASSERT_TRUE(menu) << "LEVELS led out of the menu";
    player.Press(*menu->levelModeStartButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level1"); }, 4 * SECOND));
}

// The lever held pushed while the ball is slow and upright once it rolls, as a person does.
void Steer(DesktopPlayer& player, const JoystickControl& stick, const RigidBody& ball) {
    player.Grab(LeverHandle(stick));
    const Vector3 upright = player.Fingertip();
    for (int frame = 0; frame < 6 * SECOND && ball.GetTransform().Position().z < FINISH_Z; ++frame) {
        player.NudgeTipTowards(ball.Velocity().z < ROLLING_SPEED ? upright + LEVER_PUSH : upright, 0.004f);
    }
    player.MoveTipTo(upright, 20);
    player.LetGo();
}

// From the boot logo to Level2, with the mouse and the keys only: LEVELS and PLAY LEVEL in the menu,
// the ball speed knob slid up, the bridge drawn on the level plane of the drawing aid, START, the
// lever held while the ball is slow, NEXT after the count.
void PlayLevel1FromBoot(LevelSession& session, DesktopPlayer& player) {
    ThroughTheMenu(session, player);
    if (::testing::Test::HasFatalFailure()) return;
    player.Wait(SECOND + SECOND / 2);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->startLevelBtn && level->finishPanel && level->finishPanel->nextLevelButton);

    ASSERT_TRUE(level->ballSpeedSlider);
    player.Grab(level->ballSpeedSlider->GetTransform());
    player.MoveTipTo(player.Fingertip() + SPEED_UP, 30);
    player.LetGo();
    EXPECT_GT(level->ballSpeedSlider->SlidePercentage(), 60) << "the hand slid the ball speed knob up";

    player.Tap(KeyOf(DesktopAction::DrawingAid));
    for (float x : STROKE_XS) {
        player.MoveTipTo({x, STROKE_Y + 0.05f, STROKE_FROM_Z}, 30);
        player.MoveTipTo({x, STROKE_Y, STROKE_FROM_Z}, 15);
        player.Hold(MouseButton::Left, true);
        player.MoveTipTo({x, STROKE_Y, STROKE_TO_Z}, 90);
        player.Hold(MouseButton::Left, false);
        player.MoveTipTo({x, STROKE_Y + 0.06f, STROKE_TO_Z}, 15);
    }
    player.Press(*level->startLevelBtn);
    ASSERT_TRUE(player.WaitUntil([&] { return level->levelStarted; }, SECOND));

    const Ball* ball = level->GetBall();
    ASSERT_TRUE(ball && ball->joystick);
    const RigidBody* body = ball->Owner().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    Steer(player, *ball->joystick, *body);
    ASSERT_TRUE(player.WaitUntil([&] { return LevelManager::Instance() && LevelManager::Instance()->levelCompleted; },
                                 8 * SECOND))
        << "the ball did not finish";
    player.Wait(6 * SECOND);
    player.Press(*level->finishPanel->nextLevelButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level2"); }, 3 * SECOND));
    player.Wait(SECOND / 2);
}

// Plays Level1 live through the emulator, recording to `recording` when given.
void PlayLive(const std::filesystem::path* recording) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    DesktopEmulatorBackend& emulator = desktop.emulator;
    LevelSession& session = desktop.session;
    ASSERT_TRUE(session.Load("Boot"));
    if (recording) {
        auto recorder = InputRecorder::Create(*recording, RecordingStart::Here(session.World().GetEngine()));
        ASSERT_TRUE(recorder) << recorder.ErrorMessage();
        session.Xr().StartRecording(std::move(recorder).Value());
    }
    DesktopPlayer player(session, emulator);
    PlayLevel1FromBoot(session, player);
    if (recording) {
        ASSERT_TRUE(session.Xr().StopRecording());
    }
    EXPECT_EQ(Settings::GetInt("Level1"), 1);
}

TEST(DesktopReplayTest, AMouseAndKeysPlayerFinishesLevel1FromTheMenu) { PlayLive(nullptr); }

// Writes the recording that FromBootReplay and the executable's tests play back.
TEST(DesktopReplayTest, GeneratesTheReplayWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    const std::filesystem::path path = DesktopReplayPath();
    PlayLive(&path);
}

}  // namespace
}  // namespace ballpoint
