#include "tests/integration/TutorialSolution.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelManager.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialStep.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
// Three strokes side by side from the start platform down onto the finish platform.
constexpr float STROKE_XS[] = {-0.02f, 0.0f, 0.02f};
constexpr Vector3 STROKE_FROM{0, 0.90f, 0.53f};
constexpr Vector3 STROKE_TO{0, 0.86f, 0.80f};
constexpr Vector3 LIFT{0, 0.12f, 0};
constexpr Vector3 SPEED_UP{0.03f, 0, 0};
constexpr Vector3 LEVER_PUSH{0, 0, 0.05f};
constexpr float ROLLING_SPEED = 0.3f;
// Over the finish platform's near edge.
constexpr float HOME_Z = 0.74f;

bool Loaded(const LevelSession& session, const char* name) {
    return !session.Loads().empty() && session.Loads().back().name == name;
}

std::string ShownPage(const TutorialManager& tutorial) {
    const auto index = static_cast<std::size_t>(tutorial.currentStep);
    if (index >= tutorial.tutorialSteps.size() || !tutorial.tutorialSteps[index]) return {};
    return tutorial.tutorialSteps[index]->Owner().Name();
}

void Draw(ControllerPlayer& player) {
    for (float x : STROKE_XS) {
        const Vector3 from = STROKE_FROM + Vector3{x, 0, 0};
        const Vector3 to = STROKE_TO + Vector3{x, 0, 0};
        player.MoveTipTo(from + LIFT, 30);
        player.MoveTipTo(from, 15);
        player.Wait(3);
        player.SetTrigger(1);
        player.Wait(3);
        player.MoveTipTo(to, 90);
        player.SetTrigger(0);
        player.Wait(3);
        player.MoveTipTo(to + LIFT, 15);
    }
}

// Holds the lever pushed while the ball is slow and upright once it rolls, until it is home.
void Steer(ControllerPlayer& player, const JoystickControl& stick, const RigidBody& ball) {
    const Transform& lever = LeverHandle(stick);
    player.Grab(lever);
    const Vector3 upright = player.Now().tip;
    for (int frame = 0; frame < 6 * SECOND && ball.GetTransform().Position().z < HOME_Z; ++frame) {
        const bool slow = ball.Velocity().z < ROLLING_SPEED;
        player.NudgeTipTowards(slow ? upright + LEVER_PUSH : upright, 0.004f);
    }
    player.MoveTipTo(upright, 20);
    player.LetGo();
}

// What the page asks for, done with the table's controls.
void DoWhatThePageAsks(const std::string& page, ControllerPlayer& player, LevelManager& level) {
    if (page == "DrawPage") {
        Draw(player);
    } else if (page == "SizeAndSpeedPage") {
        ASSERT_TRUE(level.ballSpeedSlider);
        player.Drag(level.ballSpeedSlider->GetTransform(), SPEED_UP, 30);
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
        Steer(player, *ball->joystick, *body);
        player.MoveTipTo(ControllerPlayer::REST, 30);
        ASSERT_TRUE(player.WaitUntil([&] { return level.levelCompleted; }, 8 * SECOND)) << "the ball did not get home";
    }
    player.MoveTipTo(ControllerPlayer::REST, 30);
}

}  // namespace

void PlayTutorial(LevelSession& session, ControllerPlayer& player) {
    player.Wait(SECOND);
    const Ref<TutorialManager> tutorial(FindFirst<TutorialManager>());
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(tutorial && level);
    ASSERT_TRUE(tutorial->nextButton && tutorial->finishButton);
    const int pages = static_cast<int>(tutorial->tutorialSteps.size());
    ASSERT_GT(pages, 0);

    for (int page = 0; page < pages; ++page) {
        ASSERT_EQ(tutorial->currentStep, page);
        DoWhatThePageAsks(ShownPage(*tutorial), player, *level);
        if (::testing::Test::HasFatalFailure()) return;
        if (page + 1 == pages) break;
        ASSERT_TRUE(tutorial->nextButton->Owner().ActiveInHierarchy()) << "no NEXT on page " << page + 1;
        player.Press(*tutorial->nextButton);
        ASSERT_TRUE(player.WaitUntil([&] { return tutorial && tutorial->currentStep == page + 1; }, SECOND))
            << "NEXT did not turn page " << page + 1;
    }
    player.MoveTipTo(ControllerPlayer::REST, 30);
    const HoverButton& finish = *tutorial->finishButton;
    ASSERT_TRUE(player.WaitUntil([&] { return finish.Owner().ActiveInHierarchy(); },
                                 static_cast<int>(TutorialManager::FINISH_DELAY + 1) * SECOND))
        << "FINISH did not appear";
    player.Wait(SECOND / 2);
    player.Press(finish);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level1"); }, 3 * SECOND)) << "FINISH did not lead on";
    player.Wait(SECOND / 2);
}

}  // namespace ballpoint
