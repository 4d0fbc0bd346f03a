/*
 * Checks how the game moves between scenes and which level counts as current on the way. A request
 * to leave starts the fade at once and loads its target about a second later, so tests step
 * simulated time to just before and just after that moment. The current level is static state
 * shared by the menu and the levels, and is compared by object identity. Settings entries for the
 * tutorial and for completed levels decide where the menu's start leads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/SceneQuery.h"
#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "ui/MenuUI.h"
#include "rig/ScreenFader.h"
#include "ui/HoverButton.h"
#include "tests/flow/FlowGame.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

TEST(SceneFlowTest, ASecondRequestReplacesThePendingOne) {
    struct Case {
        const char* name;
        double secondRequestAfter;
    };
    const Case cases[] = {{"half a second apart", 0.5}, {"in the same frame", 0.0}, {"just before the load", 0.95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(3, 0.05f);
        game.Load("Level2");
        LevelManager& level = *LevelManager::Instance();
        level.Reload();
        game.StepSeconds(c.secondRequestAfter);
        level.LoadMenu();
        // The delay counts from the second request. Made 0.5 s after the first, it loads at about
        // 1.5 s, not at 1.0 s when the first was due.
        game.StepSeconds(0.95);
        EXPECT_EQ(game.ActiveScene(), "Level2") << "the first request must not load";
        game.StepSeconds(0.1);
        EXPECT_EQ(game.ActiveScene(), "Menu");
        // The extra time would let a leftover request fire. A reload that slipped through would
        // show as a second "Level2" in the list, since the active scene's name alone would not
        // change.
        game.StepSeconds(1.5);
        EXPECT_THAT(game.LoadedNames(), ElementsAre("Level2", "Menu")) << "loaded once";
    }
}

TEST(SceneFlowTest, LeavingCoversTheViewAtOnce) {
    FlowGame game;
    game.Load("Level1");
    ASSERT_NE(game.Fader(), nullptr);
    EXPECT_EQ(game.Fader()->TargetLevel(), 0);
    LevelManager::Instance()->LoadMenu();
    // No step runs between the request and this check, so the fade target has to change within the
    // call itself.
    EXPECT_EQ(game.Fader()->TargetLevel(), 1);
}

TEST(SceneFlowTest, ReloadRestartsTheActiveSceneWithTheSameLevel) {
    FlowGame game(6);
    game.Load("Level4");
    const auto level = LevelManager::currentLevel;
    ASSERT_EQ(level, game.Levels()[4]);
    LevelManager::Instance()->Reload();
    game.StepSeconds(1.1);
    // The active name is the same before and after a reload, so the load list is what proves that
    // the scene was loaded again.
    EXPECT_THAT(game.LoadedNames(), ElementsAre("Level4", "Level4"));
    EXPECT_EQ(LevelManager::currentLevel, level);
}

TEST(SceneFlowTest, NextLevelLoadsTheFollowingEntryOneSecondLater) {
    FlowGame game(3, 0.05f);
    game.Load("Level1");
    LevelManager::Instance()->LoadNextLevel();
    // The current level moves on within the call, a second ahead of the scene; until the load, the
    // two name different levels.
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[2]);
    game.StepSeconds(0.95);
    EXPECT_EQ(game.ActiveScene(), "Level1");
    game.StepSeconds(0.1);
    EXPECT_EQ(game.ActiveScene(), "Level2");
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[2]);
}

TEST(SceneFlowTest, NextLevelOnTheLastEntryDoesNothing) {
    FlowGame game(3);
    game.Load("Level2");
    LevelManager& level = *LevelManager::Instance();
    level.LoadNextLevel();
    // Three entries have the indices 0 to 2, so Level2 has no successor. An empty routine shows
    // that no load is pending, and the current level stays put.
    EXPECT_FALSE(level.loadLevelRoutine);
    EXPECT_EQ(game.Fader()->TargetLevel(), 0) << "no fade";
    game.StepSeconds(2);
    EXPECT_THAT(game.LoadedNames(), ElementsAre("Level2"));
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[2]);
}

TEST(SceneFlowTest, FreeModeIsTheCataloguesVeryObject) {
    FlowGame game;
    game.Load("Freemode");
    LevelManager::currentLevel = game.FreeMode();
    EXPECT_TRUE(LevelManager::IsFreeMode());

    // Copying the data gives equal contents at another address, which must not pass for free mode.
    auto lookalike = std::make_shared<LevelData>(*game.FreeMode());
    LevelManager::currentLevel = lookalike;
    EXPECT_FALSE(LevelManager::IsFreeMode()) << "same name, different object";
    LevelManager::currentLevel = game.Levels()[1];
    EXPECT_FALSE(LevelManager::IsFreeMode());
}

TEST(SceneFlowTest, CurrentLevelComesFromTheLoadedSceneExceptFreeMode) {
    struct Case {
        const char* name;
        const char* scene;
        int chosen;    // -1: free mode, -2: none
        int expected;  // -1: free mode
    };
    // A chosen level yields to the scene that is loaded: with entry 1 chosen, loading Level2 makes
    // entry 2 current. Free mode is the exception and survives even the loading of Level1.
    const Case cases[] = {
        {"nothing chosen", "Level2", -2, 2},
        {"another level chosen", "Level2", 1, 2},
        {"free mode chosen", "Freemode", -1, -1},
        {"free mode chosen, a level loaded", "Level1", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(3);
        game.Load("Menu");
        if (c.chosen == -1) LevelManager::currentLevel = game.FreeMode();
        if (c.chosen >= 0) LevelManager::currentLevel = game.Levels()[static_cast<std::size_t>(c.chosen)];
        game.Load(c.scene);
        const auto expected = c.expected < 0 ? game.FreeMode() : game.Levels()[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(LevelManager::currentLevel, expected);
    }
}

TEST(SceneFlowTest, ASecondLevelManagerRemovesItsObject) {
    FlowGame game;
    game.Load("Level1");
    LevelManager* first = LevelManager::Instance();
    SceneObject& copy = SceneObject::Create("Copy");
    copy.AddComponent<LevelManager>();
    // The duplicate's object is removed by the end of this step, so the reference to it must not
    // be used afterwards.
    game.Step();
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_EQ(FindAll<LevelManager>().size(), 1u);
}

TEST(SceneFlowTest, MenuStartPlaysTheTutorialOnceThenTheFirstUncompletedLevel) {
    FlowGame game(4);
    game.Load("Menu");
    // Level1 counts as completed from the outset. The first start still goes to the tutorial,
    // entry 0, and the second skips entry 1 and picks entry 2.
    Settings::SetInt("Level1", 1);
    MenuUI& menu = *game.Menu();
    menu.StartUncompletedLevel();
    EXPECT_EQ(Settings::GetInt(MenuUI::TUTORIAL_PLAYED, 0), 1);
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[0]);
    EXPECT_FALSE(menu.mainPanel->ActiveSelf()) << "panels hidden before leaving";
    game.StepSeconds(1.1);
    EXPECT_EQ(game.ActiveScene(), "Level0");

    game.Load("Menu");
    // The menu is fetched again because the earlier reference belongs to a scene that has since
    // been unloaded.
    game.Menu()->StartUncompletedLevel();
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[2]);
    game.StepSeconds(1.1);
    EXPECT_EQ(game.ActiveScene(), "Level2");
}

TEST(SceneFlowTest, MenuButtonsLeaveTowardsTheirScenes) {
    struct Case {
        const char* name;
        void (MenuUI::*start)();
        int selectedIndex;
        const char* scene;
    };
    // The selected index counts from Level1, not from the tutorial: index 2 leads to Level3.
    const Case cases[] = {
        {"selected level", &MenuUI::StartLevel, 2, "Level3"},
        {"free mode", &MenuUI::StartFreemode, 0, "Freemode"},
        {"tutorial", &MenuUI::StartTutorial, 0, "Level0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(4);
        game.Load("Menu");
        MenuUI& menu = *game.Menu();
        menu.currentSelectedLevelIndex = c.selectedIndex;
        (menu.*c.start)();
        game.StepSeconds(1.1);
        EXPECT_EQ(game.ActiveScene(), c.scene);
    }
}

TEST(SceneFlowTest, MenuStartButtonIsWiredToItsDownEvent) {
    FlowGame game(3);
    game.Load("Menu");
    // With the tutorial marked as played, the button leads to the first uncompleted level, entry
    // 1, instead of entry 0.
    Settings::SetInt(MenuUI::TUTORIAL_PLAYED, 1);
    FingertipHand finger = game.Fingertip();
    ASSERT_TRUE(finger.PushDown(*game.Menu()->startButton));
    game.StepSeconds(0.2);
    EXPECT_EQ(LevelManager::currentLevel, nullptr) << "the down event comes 0.3 s after the click";
    game.StepSeconds(0.2);
    EXPECT_EQ(LevelManager::currentLevel, game.Levels()[1]);
}

}  // namespace
}  // namespace ballpoint
