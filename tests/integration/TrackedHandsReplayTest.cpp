/*
 * Records a scripted bare-handed solution of Level1 as a replay file, and plays that file back to
 * check that the level is solved by the hands alone. The first test writes the file and runs only
 * on request; the second depends on the file being there. During playback a draw callback and a
 * check after each frame collect what happened in a TrackedPlay, and the expectations are
 * evaluated once the frames are used up or the level is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "flow/Ball.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/JoystickControl.h"
#include "rig/PlayerVR.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"
#include "tests/integration/TrackedHandPlayer.h"
#include "tests/integration/TrackedLevel1Solution.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Regenerates content/replays/TrackedLevel1.input from the scripted bare hands (BALLPOINT_WRITE_REPLAY=1).
TEST(TrackedHandsReplayTest, GeneratesTheReplayWhenAsked) {
    // Only the presence of the variable counts: getenv gives null when it is unset, so any value,
    // even 0, turns the recording on.
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    LevelManager::currentLevel.reset();
    auto backend = std::make_unique<SimulatedBackend>();
    // Taken before the move below; the object stays where it is on the heap, so the reference is
    // valid as long as the session owns it.
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    // The hands are tracked from the scene's first frame on.
    TrackedHandPlayer player(session, TrackedHandPlayer::OnSimulatedBackend(sim));
    ASSERT_TRUE(session.Load("Level1"));
    // Started after the load, so the recording begins inside Level1. The playback test likewise
    // loads the scene before it steps through the frames.
    ASSERT_TRUE(StartRecordingHere(session, "TrackedLevel1"));
    PlayLevel1WithTrackedHands(session, player);
    ASSERT_TRUE(session.Xr().StopRecording());
    EXPECT_EQ(session.Loads().back().name, "Level2");
}

// What the bare hands did, as the game saw it.
struct TrackedPlay {
    // Expected to stay 0.
    int framesWithControllers = 0;  // after the first, in which the switch to the hands happens
    int pieces = 0;
    // A subset of pieces, counted apart so that a failure shows how many were drawn in another
    // way.
    int piecesNotByPinch = 0;
    int piecesAwayFromTheTrackedTip = 0;
    // Written anew in each frame in which START is down, so the last such frame decides.
    bool startPushedByTheTrackedTip = false;
    bool startPushed = false;
    // This and the next flag are set once and never cleared, and both can become true in one run;
    // the test wants the first without the second.
    bool leverHeldByThePinch = false;
    bool leverHeldOtherwise = false;
    bool finished = false;
    int score = 0;
};

// Replayed, the recording solves Level1 with the hands alone: every piece is drawn by a pinch of
// the tracked hand at its index tip, the tracked fingertip pushes START, and the lever is held by
// the tracked hand's pinch grabber; the level finishes with a score and NEXT leads to Level2.
TEST(TrackedHandsReplayTest, SolvesLevel1ByPinchingAndPushingWithTheTrackedFingertip) {
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay("TrackedLevel1"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    // Read before the backend is moved into the session, after which the replay can no longer be
    // asked.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Level1"));

    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // Tells when the level has been destroyed by the change of scene. The plain pointers taken
    // here belong to the same scene and must not be used after that.
    const Ref<LevelManager> levelRef(level);
    HandTrackingSystem* hands = PlayerVR::Instance()->handTrackingSystem.Get();
    ASSERT_NE(hands, nullptr);
    DrawAndGrabManager* drawing = level->drawManager.Get();
    const Ball* ball = level->GetBall();
    ASSERT_TRUE(drawing && ball && ball->joystick);
    const Grabbable* lever = ball->joystick->GetComponent<Grabbable>();
    ASSERT_NE(lever, nullptr);
    HoverButton* start = level->startLevelBtn.Get();
    ASSERT_NE(start, nullptr);

    TrackedPlay play;
    // Runs inside a step, at the moment a piece is drawn, so the pinch strength and fingertip it
    // reads are those of that piece. It writes to play by reference, which is why play is declared
    // first.
    Subscription drawn = DrawAndGrabManager::onDraw.Subscribe([&] {
        ++play.pieces;
        const InputBridge* input = InputBridge::Instance();
        // All of these must hold: hands tracked, the pinch in draw mode, a strength above the
        // drawing threshold, and no pull on the right trigger, which would be a controller's way
        // to draw.
        const bool byPinch = hands->IsHandTracking && drawing->drawMode &&
                             hands->RightIndexPinchStrength > drawing->requiredPinchStrengthToDraw &&
                             (!input || input->RightTrigger == 0);
        if (!byPinch) ++play.piecesNotByPinch;
        // The newest segment ends at the fingertip that drew it.
        const Transform* root = drawing->Root();
        // New segments are added as the last child of the root.
        const Transform& newest = root->GetChild(root->ChildCount() - 1);
        if (Vector3::Distance(newest.Position(), hands->RightIndexPosition) > 1e-4f) ++play.piecesAwayFromTheTrackedTip;
    });

    // Ends after the recorded frames, or earlier when the level is gone.
    for (int frame = 0; frame < frames && levelRef; ++frame) {
        session.World().Step();
        // The step itself can load Level2 and destroy the level, so this is checked again before
        // anything below touches its objects.
        if (!levelRef) break;
        if (frame > 0 && !hands->IsHandTracking) ++play.framesWithControllers;
        if (start->buttonDown) {
            play.startPushed = true;
            // The null check matters because two null pointers would compare equal and pass as a
            // push by the tracked tip.
            play.startPushedByTheTrackedTip = start->hoveredTransform.Get() == hands->RightIndexTransform.Get() &&
                                              start->hoveredTransform.Get() != nullptr;
        }
        // Limited to the run of the ball, so that grabs before START or after the finish do not
        // count.
        if (level->levelStarted && !level->levelCompleted) {
            const Grabber* pinch = hands->RightGrabber.Get();
            const bool heldByPinch = pinch && pinch->HeldGrabbable.Get() == lever;
            if (heldByPinch) play.leverHeldByThePinch = true;
            // Held, but not by the right hand's pinch grabber: another grabber must have it.
            if (lever->BeingHeld && !heldByPinch) play.leverHeldOtherwise = true;
        }
        // Taken in the first completed frame only, while the capacity and the ball still exist;
        // later the level unloads.
        if (!play.finished && level->levelCompleted) {
            play.finished = true;
            play.score = LevelManager::ComputeScore(level->paintingCapacity, level->GetBall()->ballSpeed);
        }
    }

    EXPECT_EQ(play.framesWithControllers, 0) << "the hands are tracked all along";
    // At least 16 pieces, more than five for each of the three strokes on average.
    EXPECT_GT(play.pieces, 3 * 5) << "three strokes";
    EXPECT_EQ(play.piecesNotByPinch, 0);
    EXPECT_EQ(play.piecesAwayFromTheTrackedTip, 0);
    EXPECT_TRUE(play.startPushed);
    EXPECT_TRUE(play.startPushedByTheTrackedTip);
    EXPECT_TRUE(play.leverHeldByThePinch) << "a pinch took the lever's knob";
    EXPECT_FALSE(play.leverHeldOtherwise);
    EXPECT_TRUE(play.finished) << "the ball never finished";
    EXPECT_GT(play.score, 0);
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(session.Loads().empty());
    EXPECT_EQ(session.Loads().back().name, "Level2");
}

}  // namespace
}  // namespace ballpoint
