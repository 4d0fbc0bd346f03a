#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "flow/LevelManager.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialStep.h"
#include "tests/flow/FlowGame.h"
#include "tests/support/game/PushButton.h"
#include "tests/support/RowName.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

constexpr Vector3 BUTTON_AT{-1.0f, 1.2f, 0.0f};
// A press comes up after the fingertip lets go, and the button waits this long to say so.
constexpr double AFTER_RELEASE = 0.35;

// The tutorial as the scene authors it, in the loaded Level0 of a FlowGame: inactive pages, a next
// button and, at the same place, the finish button.
struct Tutorial {
    Ref<TutorialManager> manager;
    std::vector<Ref<SceneObject>> pages;
    Ref<HoverButton> next;
    Ref<HoverButton> finish;
    double lastNextUp = -1;

    // The index of the one page shown; -1 for none, -2 for more than one.
    int ShownPage() const {
        int shown = -1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i]->ActiveSelf()) continue;
            if (shown != -1) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    bool NextShown() const { return next->Owner().ActiveSelf(); }
    bool FinishShown() const { return finish->Owner().ActiveSelf(); }
};

HoverButton& TutorialButton(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(BUTTON_AT);
    return AddPushButton(object);
}

// Pages get their item lists before they are made, as content gives them.
Tutorial BuildTutorial(int pageCount, const std::vector<std::vector<Ref<SceneObject>>>& enable = {},
                       const std::vector<std::vector<Ref<SceneObject>>>& disable = {}) {
    Tutorial tutorial;
    SceneObject& root = SceneObject::Create("Tutorial");
    root.SetActive(false);
    TutorialManager& manager = root.AddComponent<TutorialManager>();
    for (int i = 0; i < pageCount; ++i) {
        SceneObject& page = SceneObject::Create("Page" + std::to_string(i + 1), &root.GetTransform());
        page.SetActive(false);
        TutorialStep& step = page.AddComponent<TutorialStep>();
        if (i < static_cast<int>(enable.size())) step.itemsToEnable = enable[static_cast<std::size_t>(i)];
        if (i < static_cast<int>(disable.size())) step.itemsToDisable = disable[static_cast<std::size_t>(i)];
        manager.tutorialSteps.push_back(&step);
        tutorial.pages.push_back(&page);
    }
    tutorial.next = &TutorialButton("NextButton");
    tutorial.finish = &TutorialButton("FinishButton");
    manager.nextButton = tutorial.next;
    manager.finishButton = tutorial.finish;
    tutorial.manager = &manager;
    root.SetActive(true);
    return tutorial;
}

struct PagesCase {
    const char* name;
    int pages;
    int presses;
    // After each press of next: the page shown and whether next is still there.
    std::vector<int> shownAfterPress;
    std::vector<bool> nextAfterPress;
    bool finishRevealed;
};

void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class TutorialPagesTest : public ::testing::TestWithParam<PagesCase> {};

const PagesCase PAGE_CASES[] = {
    {"FourPages", 4, 3, {1, 2, 3}, {true, true, false}, true},
    {"TwoPages", 2, 1, {1}, {false}, true},
    {"ASinglePage", 1, 1, {0}, {false}, true},
    {"NoPages", 0, 2, {-1, -1}, {true, true}, false},
};

INSTANTIATE_TEST_SUITE_P(Pages, TutorialPagesTest, ::testing::ValuesIn(PAGE_CASES),
                         RowName{});

// Pushed with a fingertip, next shows the pages one after another, only forwards, and goes away on
// the last one; the finish button turns up FINISH_DELAY seconds after that press, not before.
TEST_P(TutorialPagesTest, NextShowsThePagesInOrderThenTheFinishButton) {
    const PagesCase& c = GetParam();
    FlowGame game;
    game.Load("Level0");
    Tutorial tutorial = BuildTutorial(c.pages);
    tutorial.next->onButtonUp.AddListener([&] { tutorial.lastNextUp = game.World().GameTime(); });
    FingertipHand finger = game.Fingertip();
    game.Step();

    EXPECT_EQ(tutorial.ShownPage(), c.pages > 0 ? 0 : -1) << "the first page is up at the start";
    EXPECT_TRUE(tutorial.NextShown());
    EXPECT_FALSE(tutorial.FinishShown());
    for (int press = 0; press < c.presses; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        ASSERT_TRUE(finger.Press(*tutorial.next));
        game.StepSeconds(AFTER_RELEASE);
        EXPECT_EQ(tutorial.ShownPage(), c.shownAfterPress[static_cast<std::size_t>(press)]);
        EXPECT_EQ(tutorial.manager->currentStep, std::max(0, c.shownAfterPress[static_cast<std::size_t>(press)]));
        EXPECT_EQ(tutorial.NextShown(), c.nextAfterPress[static_cast<std::size_t>(press)]);
        EXPECT_FALSE(tutorial.FinishShown());
    }
    ASSERT_GT(tutorial.lastNextUp, 0);
    EXPECT_FALSE(finger.Press(*tutorial.finish)) << "a hidden finish button takes no press";
    const double revealAt = tutorial.lastNextUp + TutorialManager::FINISH_DELAY;
    game.StepSeconds(revealAt - 0.05 - game.World().GameTime());
    EXPECT_FALSE(tutorial.FinishShown()) << "not before the delay";
    game.StepSeconds(std::max(0.1, revealAt + 0.05 - game.World().GameTime()));
    EXPECT_EQ(tutorial.FinishShown(), c.finishRevealed);
    EXPECT_EQ(game.ActiveScene(), "Level0") << "nothing leaves the tutorial but the finish button";
}

// What a page switches on stays on after it is left, until a later page switches it off.
TEST(TutorialTest, PagesSwitchTheirItemsAndLeavingAPageUndoesNothing) {
    FlowGame game;
    game.Load("Level0");
    std::vector<Ref<SceneObject>> items;
    for (const char* name : {"Arrow", "Hint", "Marker"}) {
        SceneObject& item = SceneObject::Create(name);
        item.SetActive(false);
        items.push_back(&item);
    }
    SceneObject& shownAtStart = SceneObject::Create("ShownAtStart");
    items.push_back(&shownAtStart);
    const Ref<SceneObject>& arrow = items[0];
    const Ref<SceneObject>& hint = items[1];
    const Ref<SceneObject>& marker = items[2];
    const Ref<SceneObject>& startItem = items[3];
    // Page 1 shows the arrow and hides what the scene started with; page 2 adds the hint; page 3
    // shows the marker and hides the arrow; page 4 switches off what page 3 showed, once more.
    Tutorial tutorial = BuildTutorial(4, {{arrow}, {hint}, {marker}, {}}, {{startItem}, {}, {arrow}, {arrow, marker}});
    FingertipHand finger = game.Fingertip();
    game.Step();

    struct Expected {
        bool arrow, hint, marker, startItem;
    };
    const Expected perPage[] = {
        {true, false, false, false},
        {true, true, false, false},
        {false, true, true, false},
        {false, true, false, false},
    };
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        if (page > 0) {
            ASSERT_TRUE(finger.Press(*tutorial.next));
            game.StepSeconds(AFTER_RELEASE);
        }
        ASSERT_EQ(tutorial.ShownPage(), page);
        const Expected& e = perPage[page];
        EXPECT_EQ(arrow->ActiveSelf(), e.arrow);
        EXPECT_EQ(hint->ActiveSelf(), e.hint);
        EXPECT_EQ(marker->ActiveSelf(), e.marker);
        EXPECT_EQ(startItem->ActiveSelf(), e.startItem);
    }
}

// Asked again on the last page (a second listener, say), next stays there and the finish button's
// delay starts over instead of running twice.
TEST(TutorialTest, NextOnTheLastPageStaysAndRestartsTheReveal) {
    FlowGame game;
    game.Load("Level0");
    Tutorial tutorial = BuildTutorial(2);
    game.Step();
    tutorial.manager->NextStep();
    game.StepSeconds(10);
    tutorial.manager->NextStep();
    EXPECT_EQ(tutorial.manager->currentStep, 1);
    EXPECT_EQ(tutorial.ShownPage(), 1);
    game.StepSeconds(TutorialManager::FINISH_DELAY - 0.1);
    EXPECT_FALSE(tutorial.FinishShown()) << "the first reveal was called off";
    game.StepSeconds(0.2);
    EXPECT_TRUE(tutorial.FinishShown());
}

// The finish button leads on to the level after the tutorial, through the usual fade and load.
TEST(TutorialTest, FinishLoadsLevelOneASecondLater) {
    FlowGame game;
    game.Load("Level0");
    ASSERT_EQ(LevelManager::currentLevel, game.Levels()[0]);
    Tutorial tutorial = BuildTutorial(1);
    FingertipHand finger = game.Fingertip();
    game.Step();
    ASSERT_TRUE(finger.Press(*tutorial.next));
    game.StepSeconds(AFTER_RELEASE + TutorialManager::FINISH_DELAY + 0.1);
    ASSERT_TRUE(tutorial.FinishShown());

    ASSERT_TRUE(finger.Press(*tutorial.finish));
    game.StepSeconds(AFTER_RELEASE);
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[1]);
    EXPECT_EQ(game.ActiveScene(), "Level0");
    game.StepSeconds(1.0);
    EXPECT_EQ(game.ActiveScene(), "Level1");
    EXPECT_EQ(game.LoadedNames().back(), "Level1");
}

}  // namespace
}  // namespace ballpoint
