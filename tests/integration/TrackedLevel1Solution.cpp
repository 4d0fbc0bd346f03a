/*
 * Plays through Level1 with a tracked hand by calling the player's moves in a fixed order, each
 * building on the state the one before left. The pinch has two modes, so the code switches it
 * before and after drawing and confirms each switch. The strokes and the steering come from
 * Level1Moves.
 */
#include "tests/integration/TrackedLevel1Solution.h"

#include <gtest/gtest.h>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "interaction/Slider.h"
#include "tests/integration/Level1Moves.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/TrackedHandPlayer.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr int SECOND = TrackedHandPlayer::SECOND;

// Pushes the pinch-mode button until the pinch draws (or grabs).
void ChoosePinchMode(TrackedHandPlayer& player, DrawAndGrabManager& drawing, bool draw) {
    // A failed ASSERT returns from this helper only, so the caller has to check for it.
    ASSERT_TRUE(drawing.pinchButton);
    player.Press(*drawing.pinchButton);
    // One push, then up to a second for the mode to reach the wanted value.
    ASSERT_TRUE(player.WaitUntil([&] { return drawing.drawMode == draw; }, SECOND))
        << "PINCH did not switch the pinch to " << (draw ? "drawing" : "grabbing");
}

}  // namespace

void PlayLevel1WithTrackedHands(LevelSession& session, TrackedHandPlayer& player) {
    player.Wait(SECOND);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->ballSpeedSlider && level->startLevelBtn && level->finishPanel && level->drawManager);
    DrawAndGrabManager& drawing = *level->drawManager;
    // The speed knob can only be dragged while the pinch grabs.
    ASSERT_FALSE(drawing.drawMode) << "the pinch grabs at first";
    player.Drag(level->ballSpeedSlider->GetTransform(), Level1Moves::SPEED_UP, 30);
    EXPECT_GT(level->ballSpeedSlider->SlidePercentage(), 60) << "the pinch slid the ball speed knob up";
    player.MoveTipTo(TrackedHandPlayer::REST, 30);

    ChoosePinchMode(player, drawing, true);
    // Stops here, as strokes pinched in the wrong mode would draw nothing.
    if (::testing::Test::HasFatalFailure()) return;
    Level1Moves::Draw(player);
    ChoosePinchMode(player, drawing, false);
    if (::testing::Test::HasFatalFailure()) return;
    Level1Moves::StartSteerAndGoOn(session, player, *level, TrackedHandPlayer::REST);
}

}  // namespace ballpoint
