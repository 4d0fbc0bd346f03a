#include "tests/integration/Level1Solution.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "engine/core/SceneQuery.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"

namespace ballpoint {

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
// Three strokes side by side over the gap, sloping a little down towards the finish.
constexpr float STROKE_XS[] = {-0.02f, 0.0f, 0.02f};
constexpr Vector3 STROKE_FROM{0, 0.90f, 0.53f};
constexpr Vector3 STROKE_TO{0, 0.835f, 0.80f};
constexpr Vector3 LIFT{0, 0.12f, 0};
// The ball speed knob goes this far towards its high end.
constexpr Vector3 SPEED_UP{0.03f, 0, 0};
// The lever is pushed away from the player while the ball is slow.
constexpr Vector3 LEVER_PUSH{0, 0, 0.05f};
constexpr float ROLLING_SPEED = 0.3f;
constexpr float FINISH_Z = 0.8f;

bool Loaded(const LevelSession& session, const char* name) {
    return !session.Loads().empty() && session.Loads().back().name == name;
}

void ThroughTheMenu(LevelSession& session, ControllerPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Menu") && FindFirst<MenuUI>(); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    const Ref<MenuUI> menu(FindFirst<MenuUI>());
    ASSERT_TRUE(menu->levelModeButton);
    player.Press(*menu->levelModeButton);
    ASSERT_TRUE(player.WaitUntil([&] { return menu && menu->levelModePanel && menu->levelModePanel->ActiveInHierarchy(); },
                                 SECOND))
        << "LEVELS did not open the level panel";
    player.Wait(SECOND / 4);
    ASSERT_TRUE(menu && menu->levelModeStartButton);
    player.Press(*menu->levelModeStartButton);
    player.MoveTipTo(ControllerPlayer::REST, 40);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level1"); }, 4 * SECOND));
}

void Draw(ControllerPlayer& player) {
    for (float x : STROKE_XS) {
        const Vector3 from = STROKE_FROM + Vector3{x, 0, 0};
        const Vector3 to = STROKE_TO + Vector3{x, 0, 0};
        player.MoveTipTo(from, 30);
        player.Wait(3);
        player.SetTrigger(1);
        player.Wait(3);
        player.MoveTipTo(to, 90);
        player.SetTrigger(0);
        player.Wait(3);
        player.MoveTipTo(to + LIFT, 15);
    }
}

// Holds the lever pushed while the ball is slow and upright once it rolls, until it is over the gap.
void Steer(ControllerPlayer& player, const JoystickControl& stick, const RigidBody& ball) {
    const Transform& lever = LeverHandle(stick);
    player.Grab(lever);
    const Vector3 upright = player.Now().tip;
    for (int frame = 0; frame < 6 * SECOND && ball.GetTransform().Position().z < FINISH_Z; ++frame) {
        const bool slow = ball.Velocity().z < ROLLING_SPEED;
        player.NudgeTipTowards(slow ? upright + LEVER_PUSH : upright, 0.004f);
    }
    player.MoveTipTo(upright, 20);
    player.LetGo();
}

}  // namespace

void PlayLevel1(LevelSession& session, ControllerPlayer& player, Level1Start start) {
    if (start == Level1Start::AtBoot) {
        ThroughTheMenu(session, player);
        if (::testing::Test::HasFatalFailure()) return;
    }
    player.Wait(SECOND);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->ballSpeedSlider && level->startLevelBtn && level->finishPanel);
    player.Drag(level->ballSpeedSlider->GetTransform(), SPEED_UP, 30);
    EXPECT_GT(level->ballSpeedSlider->SlidePercentage(), 60) << "the hand slid the ball speed knob up";
    player.MoveTipTo(ControllerPlayer::REST, 30);
    Draw(player);
    player.Press(*level->startLevelBtn);
    ASSERT_TRUE(player.WaitUntil([&] { return level->levelStarted; }, SECOND)) << "START did not start the level";

    const Ball* ball = level->GetBall();
    ASSERT_TRUE(ball && ball->joystick);
    const RigidBody* body = ball->Owner().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    Steer(player, *ball->joystick, *body);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    ASSERT_TRUE(player.WaitUntil([&] { return level->levelCompleted; }, 8 * SECOND)) << "the ball did not finish";
    player.Wait(LevelFinishPanel::COUNT_SECONDS * SECOND + SECOND);
    ASSERT_TRUE(level->finishPanel->nextLevelButton);
    player.Press(*level->finishPanel->nextLevelButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level2"); }, 3 * SECOND)) << "NEXT did not lead on";
    player.Wait(SECOND / 2);
}

}  // namespace ballpoint
