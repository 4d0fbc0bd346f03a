/*
 * Checks how the level catalogue answers questions about progress, unlocking, the current level
 * and free-mode paint. Completion is kept in Settings under "Level" plus the number, so a test
 * loads a scene to create the catalogue, stores flags and then queries it. Results are compared
 * with the game's own shared level data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "engine/core/SceneQuery.h"
#include "tests/flow/FlowGame.h"

namespace ballpoint {
namespace {

void MarkCompleted(const std::vector<int>& levels) {
    for (int level : levels) Settings::SetInt("Level" + std::to_string(level), 1);
}

// The first gap decides, not the highest completed level: with 1 and 3 done the answer is 2. When
// nothing is left open it stays on the last entry, 5 out of 0 to 5.
TEST(LevelCatalogueTest, FirstUncompletedLevelFollowsTheStoredFlags) {
    struct Case {
        const char* name;
        std::vector<int> completed;
        int expected;
    };
    const Case cases[] = {
        {"nothing stored: the tutorial counts as done", {}, 1},
        {"levels 1 to 3 done", {1, 2, 3}, 4},
        {"a hole before a completed level", {1, 3}, 2},
        {"every level done: the last entry", {1, 2, 3, 4, 5}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(6);
        game.Load("Menu");
        // Stored after the catalogue was created, so the query has to read the flags when it is
        // asked.
        MarkCompleted(c.completed);
        EXPECT_EQ(game.Catalogue()->GetFirstUncompletedLevel(), game.Levels()[static_cast<std::size_t>(c.expected)]);
    }
}

// The second argument is the default for a missing key, so 0 before the load means nothing was
// stored, and 1 afterwards comes from building the scene with its catalogue.
TEST(LevelCatalogueTest, TheTutorialIsStoredAsCompletedAtCreation) {
    FlowGame game;
    EXPECT_EQ(Settings::GetInt("Level0", 0), 0);
    game.Load("Boot");
    EXPECT_EQ(Settings::GetInt("Level0", 0), 1);
}

TEST(LevelCatalogueTest, UnlockedAsksAboutTheEntryItselfOrLevelOne) {
    struct Case {
        const char* name;
        std::vector<int> completed;
        int level;
        bool unlocked;
    };
    // Finishing level 1 does not unlock level 2; only level 2's own flag does. The tutorial passes
    // because its flag is stored when the catalogue is created.
    const Case cases[] = {
        {"level 1 with nothing stored", {}, 1, true},
        {"level 2 with nothing stored", {}, 2, false},
        {"level 2 once level 1 is done", {1}, 2, false},
        {"level 2 once it is done itself", {2}, 2, true},
        {"the tutorial", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(4);
        game.Load("Menu");
        MarkCompleted(c.completed);
        LevelDataHolder& catalogue = *game.Catalogue();
        EXPECT_EQ(catalogue.IsLevelUnlocked(c.level), c.unlocked);
        // The overload that takes an entry must agree with the one that takes a number.
        EXPECT_EQ(catalogue.IsLevelUnlocked(*catalogue.GetLevelData(c.level)), c.unlocked);
    }
}

// Thirteen entries, 0 to 12, count as 12 levels, while lookup still uses the level number: 7 gives
// the entry at index 7.
TEST(LevelCatalogueTest, CountsLevelsWithoutTheTutorial) {
    FlowGame game(13);
    game.Load("Menu");
    EXPECT_EQ(game.Catalogue()->GetNumberOfLevels(), 12);
    EXPECT_EQ(game.Catalogue()->GetLevelData(7), game.Levels()[7]);
}

TEST(LevelCatalogueTest, CurrentLevelIsTheActiveScenesEntry) {
    struct Case {
        const char* scene;
        int expected;  // -1: the free-mode data
    };
    // Menu and Boot have no entry of their own; with nothing stored they answer level 1.
    const Case cases[] = {{"Level2", 2}, {"Level0", 0}, {"Freemode", -1}, {"Menu", 1}, {"Boot", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        FlowGame game(3);
        game.Load(c.scene);
        const auto expected = c.expected < 0 ? game.FreeMode() : game.Levels()[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(game.Catalogue()->GetCurrentLevel(), expected);
    }
}

TEST(LevelCatalogueTest, OneCatalogueSurvivesLoadsAndSceneCopiesAreDiscarded) {
    FlowGame game;
    game.Load("Boot");
    LevelDataHolder* first = LevelDataHolder::Instance();
    ASSERT_NE(first, nullptr);
    game.Load("Menu");
    game.Load("Level1");
    EXPECT_EQ(LevelDataHolder::Instance(), first);
    // Three scenes were loaded and each built a holder, so a count of one shows that the later
    // copies were removed.
    EXPECT_EQ(FindAll<LevelDataHolder>().size(), 1u);
}

TEST(LevelCatalogueTest, FreeModePaintDependsOnTheHeadset) {
    struct Case {
        const char* name;
        bool device, quest, link;
        float expected;
    };
    // The link flag raises a quest from 3000 to 10000, but by itself it changes nothing. Without
    // any headset flag the authored amount, 750 here, is returned as it is.
    const Case cases[] = {
        {"quest over link", true, true, true, 10000},
        {"quest flag and link without the device flag", false, true, true, 10000},
        {"another oculus headset", true, false, false, 10000},
        {"standalone quest", true, true, false, 3000},
        {"no oculus flags", false, false, false, 750},
        {"link alone", false, false, true, 750},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelDataHolder::FreeModeCapacityFor(c.device, c.quest, c.link, 750), c.expected) << c.name;
    }
}

// Checks both the shared data and the level manager's own capacity, since the manager could hold a
// different amount from the entry it started with.
TEST(LevelCatalogueTest, WithoutAHeadsetTheAuthoredFreeModePaintStays) {
    FlowGame game;
    game.Load("Freemode");
    EXPECT_EQ(game.FreeMode()->initialPaintingCapacity, 500);
    EXPECT_EQ(LevelManager::Instance()->paintingCapacity, 500);
}

}  // namespace
}  // namespace ballpoint
