#pragma once

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "interaction/JoystickControl.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/StrokeMoves.h"
#include "ui/HoverButton.h"

namespace ballpoint::Level1Moves {

// The moves of the Level1 solution that any scripted player makes the same way, with a hand that
// can MoveTipTo, Wait, NudgeTipTowards, Grab and LetGo a handle, tell where its tip is
// (Fingertip()) and press to draw (SetDrawing: the trigger, or the pinch).

inline constexpr int SECOND = 72;
// Three strokes side by side over the gap, sloping a little down towards the finish.
inline constexpr float STROKE_XS[] = {-0.02f, 0.0f, 0.02f};
inline constexpr Vector3 STROKE_FROM{0, 0.90f, 0.53f};
inline constexpr Vector3 STROKE_TO{0, 0.835f, 0.80f};
inline constexpr Vector3 LIFT{0, 0.12f, 0};
// The ball speed knob goes this far towards its high end.
inline constexpr Vector3 SPEED_UP{0.03f, 0, 0};
// The lever is pushed away from the player while the ball is slow.
inline constexpr Vector3 LEVER_PUSH{0, 0, 0.05f};
inline constexpr int STROKE_FRAMES = 90;
inline constexpr float ROLLING_SPEED = 0.3f;
inline constexpr float FINISH_Z = 0.8f;

template <class Player>
void Draw(Player& player) {
    for (float x : STROKE_XS) {
        const Vector3 from = STROKE_FROM + Vector3{x, 0, 0};
        const Vector3 to = STROKE_TO + Vector3{x, 0, 0};
        player.MoveTipTo(from, StrokeMoves::APPROACH_FRAMES);
        StrokeMoves::PressToDraw(player);
        player.MoveTipTo(to, STROKE_FRAMES);
        StrokeMoves::LiftOff(player, to + LIFT);
    }
}

// Holds the lever pushed while the ball is slow and upright once it rolls, until the ball is past
// `stopZ` (or six seconds have gone).
template <class Player>
void Steer(Player& player, const JoystickControl& stick, const RigidBody& ball, float stopZ) {
    const Transform& lever = LeverHandle(stick);
    player.Grab(lever);
    const Vector3 upright = player.Fingertip();
    for (int frame = 0; frame < 6 * SECOND && ball.GetTransform().Position().z < stopZ; ++frame) {
        const bool slow = ball.Velocity().z < ROLLING_SPEED;
        player.NudgeTipTowards(slow ? upright + LEVER_PUSH : upright, 0.004f);
    }
    player.MoveTipTo(upright, 20);
    player.LetGo();
}

// From START on: pushes it, steers the ball home on the lever, waits through the result count and
// pushes NEXT, until Level2 is loading. `rest` is where the hand waits.
template <class Player>
void StartSteerAndGoOn(LevelSession& session, Player& player, LevelManager& level, Vector3 rest) {
    player.Press(*level.startLevelBtn);
    ASSERT_TRUE(player.WaitUntil([&] { return level.levelStarted; }, SECOND)) << "START did not start the level";
    const Ball* ball = level.GetBall();
    ASSERT_TRUE(ball && ball->joystick);
    const RigidBody* body = ball->Owner().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    Steer(player, *ball->joystick, *body, FINISH_Z);
    player.MoveTipTo(rest, 30);
    ASSERT_TRUE(player.WaitUntil([&] { return level.levelCompleted; }, 8 * SECOND)) << "the ball did not finish";
    player.Wait(static_cast<int>(LevelFinishPanel::COUNT_SECONDS) * SECOND + SECOND);
    ASSERT_TRUE(level.finishPanel && level.finishPanel->nextLevelButton);
    player.Press(*level.finishPanel->nextLevelButton);
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Level2"); }, 3 * SECOND)) << "NEXT did not lead on";
    player.Wait(SECOND / 2);
}

}  // namespace ballpoint::Level1Moves
