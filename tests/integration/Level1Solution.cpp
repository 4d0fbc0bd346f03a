/*
 * Plays Level1 through to Level2 with a scripted hand that acts on what it finds in the scene,
 * waiting for each effect before the next move. From boot it goes through the menu first; from
 * there on both starts take the same path. Knob, strokes, START, steering and NEXT follow in that
 * order.
 */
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
#include "tests/integration/Level1Moves.h"
#include "tests/integration/LevelSession.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"

namespace ballpoint {

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
using Level1Moves::SPEED_UP;

void ThroughTheMenu(LevelSession& session, ControllerPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Menu") && FindFirst<MenuUI>(); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    // Held as a Ref and tested again in the wait, since the menu can vanish while frames pass.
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
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Level1"); }, 4 * SECOND));
}

}  // namespace

void PlayLevel1(LevelSession& session, ControllerPlayer& player, Level1Start start) {
    if (start == Level1Start::AtBoot) {
        ThroughTheMenu(session, player);
        // A failed ASSERT leaves only the function it stands in, so the caller has to ask before
        // playing on in the wrong scene.
        if (::testing::Test::HasFatalFailure()) return;
    }
    player.Wait(SECOND);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->ballSpeedSlider && level->startLevelBtn && level->finishPanel);
    player.Drag(level->ballSpeedSlider->GetTransform(), SPEED_UP, 30);
    // Only an EXPECT: a knob that slid too little is reported, and the level is still played.
    EXPECT_GT(level->ballSpeedSlider->SlidePercentage(), 60) << "the hand slid the ball speed knob up";
    player.MoveTipTo(ControllerPlayer::REST, 30);
    Level1Moves::Draw(player);
    Level1Moves::StartSteerAndGoOn(session, player, *level, ControllerPlayer::REST);
}

}  // namespace ballpoint
