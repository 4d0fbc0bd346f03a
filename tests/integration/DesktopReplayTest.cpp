#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/XRModule.h"
#include "engine/core/SceneQuery.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "interaction/Slider.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/Level1Moves.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"

namespace ballpoint {
namespace {

using Level1Moves::SECOND;
using Level1Moves::SPEED_UP;
using Level1Moves::STROKE_XS;
// The strokes of Level1Moves, but level (the drawing aid keeps the depth, not the height), a
// little below the start platform's top.
constexpr float STROKE_Y = 0.885f;
constexpr float STROKE_FROM_Z = Level1Moves::STROKE_FROM.z;
constexpr float STROKE_TO_Z = Level1Moves::STROKE_TO.z;

void ThroughTheMenu(LevelSession& session, DesktopPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Menu") && FindFirst<MenuUI>(); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    const Ref<MenuUI> menu(FindFirst<MenuUI>());
    ASSERT_TRUE(menu->levelModeButton && menu->levelModeStartButton);
    player.Press(*menu->levelModeButton);
    player.Wait(SECOND / 2);
    ASSERT_TRUE(menu) << "LEVELS led out of the menu";
    player.Press(*menu->levelModeStartButton);
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Level1"); }, 4 * SECOND));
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

    player.Tap(DesktopAction::DrawingAid);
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
    Level1Moves::Steer(player, *ball->joystick, *body, Level1Moves::FINISH_Z);
    ASSERT_TRUE(player.WaitUntil([&] { return LevelManager::Instance() && LevelManager::Instance()->levelCompleted; },
                                 8 * SECOND))
        << "the ball did not finish";
    player.Wait(6 * SECOND);
    player.Press(*level->finishPanel->nextLevelButton);
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Level2"); }, 3 * SECOND));
    player.Wait(SECOND / 2);
}

// Plays Level1 live through the emulator, recording as the replay `recording` when given.
void PlayLive(const char* recording) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    DesktopEmulatorBackend& emulator = desktop.emulator;
    LevelSession& session = desktop.session;
    ASSERT_TRUE(session.Load("Boot"));
    if (recording) {
        ASSERT_TRUE(StartRecordingHere(session, recording));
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
    PlayLive("DesktopFromBoot");
}

}  // namespace
}  // namespace ballpoint
