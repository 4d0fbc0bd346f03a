/*
 * Replays the recorded tutorial input frame by frame and checks what was on show at each point; a
 * second test rewrites that recording from the scripted player on request. The replay test loads
 * the scene the recording starts in, steps the world once per recorded frame and folds what it
 * sees into one PageVisit per page shown. The checks run after the loop, on those visits and on
 * the session's list of loads, because the tutorial's own objects go away when the next level
 * comes in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/DrawingSphere.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/xr/ReplayBackend.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialStep.h"
#include "interaction/Slider.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"
#include "tests/integration/TutorialSolution.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Regenerates content/replays/Tutorial.input from the scripted player (BALLPOINT_WRITE_REPLAY=1).
TEST(TutorialReplayTest, GeneratesTheReplayWhenAsked) {
    // Only the variable's presence is tested, so setting it to 0 regenerates the recording too.
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    RecordControllerPlay("Tutorial", "Level0", PlayTutorial, "Level1");
}

// What happened on one page while it was up.
struct PageVisit {
    std::string page;
    int pieces = 0;          // drawn pieces when the page was left
    // The slider's last reading while the page was up; it stays as it was if the slider is gone.
    float ballSpeedPercent = 0;
    bool started = false;    // the ball was let go while the page was up
    bool completed = false;  // the ball got home while the page was up
    bool nextShown = false;  // when the page was left
};

// The shipped recording, replayed: every page comes up once and in the authored order, what a page
// asks for is done while it is up, and FINISH, only there on the last page, leads on to Level1.
TEST(TutorialReplayTest, GoesThroughEveryPageInOrderToLevel1) {
    // This is static and outlives a test, so a level left by an earlier test must not stand in for
    // the one checked at the end.
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay("Tutorial"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    ASSERT_EQ(replay.Value()->Start().scene, "Level0");
    // Read now, because the replay is moved into the session on the next line.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Level0"));
    TestWorld& world = session.World();

    const Ref<TutorialManager> tutorial(FindFirst<TutorialManager>());
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(tutorial && level);
    // The names are copied while the steps exist, since the comparison comes after their scene may
    // have been unloaded.
    std::vector<std::string> authored;
    for (const Ref<TutorialStep>& step : tutorial->tutorialSteps) authored.push_back(step->Owner().Name());
    ASSERT_GE(authored.size(), 2u);
    // Refs to objects of the first level. They turn false once their object is destroyed, so the
    // loop tests them before use.
    const Ref<Slider> speed(level->ballSpeedSlider.Get());
    const Ref<LevelManager> levelRef(level);
    const Ref<HoverButton> next(tutorial->nextButton.Get());
    const Ref<HoverButton> finish(tutorial->finishButton.Get());
    bool finishPressedOnLastPage = false;
    // Judged when the button fires, since the tutorial may be gone afterwards. currentStep counts
    // from zero: with six pages the last one is 5, and 5 + 1 equals the size.
    finish->onButtonUp.AddListener([&] {
        finishPressedOnLastPage = tutorial && tutorial->currentStep + 1 == static_cast<int>(authored.size());
    });

    std::vector<PageVisit> visits;
    bool finishBeforeLastPage = false;
    // Asks the page objects themselves instead of currentStep, so two pages up at once, or none,
    // would be noticed.
    const auto shownPages = [&] {
        std::vector<std::string> shown;
        for (const Ref<TutorialStep>& step : tutorial->tutorialSteps) {
            if (step->Owner().ActiveInHierarchy()) shown.push_back(step->Owner().Name());
        }
        return shown;
    };
    for (int frame = 0; frame < frames && tutorial; ++frame) {
        world.Step();
        // The step just made may have unloaded the tutorial, which the loop condition tested
        // before it.
        if (!tutorial) break;
        const std::vector<std::string> shown = shownPages();
        ASSERT_EQ(shown.size(), 1u) << "one page at a time, at frame " << frame;
        // A visit is opened when the name differs from the previous frame's. A page that came back
        // would get a second entry: A, B, A makes three visits and fails the order check.
        if (visits.empty() || visits.back().page != shown[0]) visits.push_back({shown[0]});
        PageVisit& visit = visits.back();
        // Pieces, speed and nextShown are overwritten every frame and end as the page's last
        // values, while started and completed stay true once seen.
        visit.pieces = static_cast<int>(FindAll<DrawingSphere>().size());
        if (speed) visit.ballSpeedPercent = speed->SlidePercentage();
        visit.started = visit.started || (levelRef && levelRef->levelStarted);
        visit.completed = visit.completed || (levelRef && levelRef->levelCompleted);
        visit.nextShown = next && next->Owner().ActiveInHierarchy();
        const bool onLastPage = visits.size() == authored.size();
        if (!onLastPage && finish && finish->Owner().ActiveInHierarchy()) finishBeforeLastPage = true;
    }
    world.Step(2);

    std::vector<std::string> order;
    for (const PageVisit& visit : visits) order.push_back(visit.page);
    EXPECT_EQ(order, authored) << "each page once, in the authored order";
    EXPECT_FALSE(finishBeforeLastPage);
    // Finds the first visit of that name, or null. The pointer stays valid because visits no
    // longer grows.
    const auto visitOf = [&](const std::string& page) -> const PageVisit* {
        for (const PageVisit& visit : visits) {
            if (visit.page == page) return &visit;
        }
        return nullptr;
    };
    // Asserted first because the checks below dereference these visits without a test.
    for (const char* page : {"DrawPage", "SizeAndSpeedPage", "StartPage", "SteerPage"}) {
        ASSERT_NE(visitOf(page), nullptr) << page;
    }
    EXPECT_EQ(visits.front().pieces, 0);
    // Over three strokes, more than 15 pieces means more than five a stroke on average.
    EXPECT_GT(visitOf("DrawPage")->pieces, 3 * 5) << "the path was drawn on the drawing page";
    EXPECT_GT(visitOf("SizeAndSpeedPage")->ballSpeedPercent, 60) << "the ball speed knob was slid up";
    // ShapeAndPinchPage may be absent: the null pointer ends the condition early and the check
    // passes.
    EXPECT_FALSE(visitOf("ShapeAndPinchPage") && visitOf("ShapeAndPinchPage")->started);
    EXPECT_TRUE(visitOf("StartPage")->started) << "START was pushed on its page";
    EXPECT_FALSE(visitOf("StartPage")->completed);
    EXPECT_TRUE(visitOf("SteerPage")->completed) << "the ball was steered home on its page";
    // Stops before the last visit, which is checked the other way round below.
    for (std::size_t i = 0; i + 1 < visits.size(); ++i) EXPECT_TRUE(visits[i].nextShown) << visits[i].page;
    EXPECT_FALSE(visits.back().nextShown) << "no NEXT on the last page";

    EXPECT_TRUE(finishPressedOnLastPage);
    ASSERT_FALSE(session.Loads().empty());
    EXPECT_EQ(session.Loads().back().name, "Level1");
    ASSERT_TRUE(LevelManager::currentLevel);
    EXPECT_EQ(LevelManager::currentLevel->level, 1);
}

}  // namespace
}  // namespace ballpoint
