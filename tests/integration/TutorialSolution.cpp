/*
 * Plays the whole tutorial with the scripted hand. PlayTutorial walks the pages by index, lets
 * DoWhatThePageAsks carry out the action tied to the shown page's name, and turns the page with
 * NEXT until the last one, where it waits for FINISH, presses it and waits for Level1. Every wait
 * has a limit, so a tutorial that gets stuck fails the test instead of hanging it. The strokes and
 * the steering reuse the moves and constants of Level1Moves.
 */
#include "tests/integration/TutorialSolution.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelManager.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialStep.h"
#include "interaction/Slider.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/Level1Moves.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/StrokeMoves.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
using Level1Moves::LIFT;
using Level1Moves::SPEED_UP;
using Level1Moves::STROKE_FRAMES;
using Level1Moves::STROKE_XS;
// Three strokes side by side from the start platform down onto the finish platform.
constexpr Vector3 STROKE_FROM = Level1Moves::STROKE_FROM;
// x is 0 here because Draw adds each stroke's own sideways offset.
constexpr Vector3 STROKE_TO{0, 0.86f, 0.80f};
// Over the finish platform's near edge.
constexpr float HOME_Z = 0.74f;

// Gives an empty name if there is no such step. A negative currentStep is covered as well: cast to
// an unsigned type, -1 becomes a huge index and fails the range test.
std::string ShownPage(const TutorialManager& tutorial) {
    const auto index = static_cast<std::size_t>(tutorial.currentStep);
    if (index >= tutorial.tutorialSteps.size() || !tutorial.tutorialSteps[index]) return {};
    return tutorial.tutorialSteps[index]->Owner().Name();
}

void Draw(ControllerPlayer& player) {
    // Both ends are shifted by the same x, so the strokes run parallel. The lambda ignores the end
    // points and gives every segment the same number of frames.
    for (float x : STROKE_XS) {
        const Vector3 from = STROKE_FROM + Vector3{x, 0, 0};
        const Vector3 to = STROKE_TO + Vector3{x, 0, 0};
        StrokeMoves::DrawFromAbove(player, {from, to}, LIFT, [](Vector3, Vector3) { return STROKE_FRAMES; });
    }
}

// What the page asks for, done with the table's controls.
void DoWhatThePageAsks(const std::string& page, ControllerPlayer& player, LevelManager& level) {
    // A page with another name falls through the whole chain and just has the hand sent back to
    // rest.
    if (page == "DrawPage") {
        Draw(player);
    } else if (page == "SizeAndSpeedPage") {
        ASSERT_TRUE(level.ballSpeedSlider);
        player.Drag(level.ballSpeedSlider->GetTransform(), SPEED_UP, 30);
        // Not fatal: the script goes on even if the knob fell short.
        EXPECT_GT(level.ballSpeedSlider->SlidePercentage(), 60) << "the hand slid the ball speed knob up";
    } else if (page == "StartPage") {
        ASSERT_TRUE(level.startLevelBtn);
        player.Press(*level.startLevelBtn);
        ASSERT_TRUE(player.WaitUntil([&] { return level.levelStarted; }, SECOND)) << "START did not start the level";
    } else if (page == "SteerPage") {
        const Ball* ball = level.GetBall();
        ASSERT_TRUE(ball && ball->joystick);
        const RigidBody* body = ball->Owner().GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        Level1Moves::Steer(player, *ball->joystick, *body, HOME_Z);
        // The hand goes back to rest before completion is waited for, and the ball gets eight
        // times as long as START does.
        player.MoveTipTo(ControllerPlayer::REST, 30);
        ASSERT_TRUE(player.WaitUntil([&] { return level.levelCompleted; }, 8 * SECOND)) << "the ball did not get home";
    }
    player.MoveTipTo(ControllerPlayer::REST, 30);
}

}  // namespace

void PlayTutorial(LevelSession& session, ControllerPlayer& player) {
    player.Wait(SECOND);
    // Held as a Ref because the wait for NEXT below tests that the tutorial still exists before
    // reading its step.
    const Ref<TutorialManager> tutorial(FindFirst<TutorialManager>());
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(tutorial && level);
    ASSERT_TRUE(tutorial->nextButton && tutorial->finishButton);
    const int pages = static_cast<int>(tutorial->tutorialSteps.size());
    ASSERT_GT(pages, 0);

    for (int page = 0; page < pages; ++page) {
        // The script's page and the tutorial's must agree before anything is done, or the actions
        // would land on the wrong page.
        ASSERT_EQ(tutorial->currentStep, page);
        DoWhatThePageAsks(ShownPage(*tutorial), player, *level);
        // A fatal assertion leaves just the function it is in, so a failure in the helper has to
        // be passed on here.
        if (::testing::Test::HasFatalFailure()) return;
        // The last page is left by FINISH, so the loop ends before looking for NEXT.
        if (page + 1 == pages) break;
        ASSERT_TRUE(tutorial->nextButton->Owner().ActiveInHierarchy()) << "no NEXT on page " << page + 1;
        player.Press(*tutorial->nextButton);
        // page + 1 is the next index as well as the current page's number counted from one: on
        // page index 0 the wait is for step 1 and the message says page 1.
        ASSERT_TRUE(player.WaitUntil([&] { return tutorial && tutorial->currentStep == page + 1; }, SECOND))
            << "NEXT did not turn page " << page + 1;
    }
    player.MoveTipTo(ControllerPlayer::REST, 30);
    const HoverButton& finish = *tutorial->finishButton;
    // The cast drops the fraction after a second has been added, so the limit stays above the
    // delay: a delay of 2.5 would give 3 seconds.
    ASSERT_TRUE(player.WaitUntil([&] { return finish.Owner().ActiveInHierarchy(); },
                                 static_cast<int>(TutorialManager::FINISH_DELAY + 1) * SECOND))
        << "FINISH did not appear";
    player.Wait(SECOND / 2);
    player.Press(finish);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    // The session is asked, not the tutorial, as the tutorial belongs to the level being left.
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Level1"); }, 3 * SECOND)) << "FINISH did not lead on";
    player.Wait(SECOND / 2);
}

}  // namespace ballpoint
