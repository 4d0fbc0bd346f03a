/*
 * Runs the leaderboard board against a services world whose database is seeded on disk first, so
 * requests travel the real path from selection to answer to label text. A test selects a board by
 * name, steps the world to let the answer arrive, then compares the label texts with expected rows
 * padded to ten. Two tests hand a page straight to the board, and the last one runs with no
 * services at all.
 */
#include "platform/LeaderboardData.h"

#include <gtest/gtest.h>

#include "engine/services/ServicesDatabase.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/BoardObjects.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

// Level1 holds three players' scores, Level2 one, before the game starts.
void SeedBoards(const std::filesystem::path& folder) {
    // The database is local, so it is closed on return, before the services open the same folder.
    // A failed assertion here leaves only this helper, and the calling test carries on.
    auto database = ServicesDatabase::OpenInFolder(folder);
    ASSERT_TRUE(database) << database.ErrorMessage();
    // Scores are written out of order (900, 1500, 1200), so the expected 1500, 1200, 900 shows
    // that rows come back ranked.
    for (const auto& [id, name, score] : {std::tuple{1, "Bea", 900}, {2, "Cal", 1500}, {3, "Dee", 1200}}) {
        ASSERT_TRUE(database.Value()->AddUser({static_cast<std::uint64_t>(id), name}));
        ASSERT_TRUE(database.Value()->WriteEntry("Level1", static_cast<std::uint64_t>(id), score, "", false, 0));
    }
    ASSERT_TRUE(database.Value()->WriteEntry("Level2", 1, 42, "", false, 0));
}

ServicesOptions SeededOptions(const ScratchFolder& folder) {
    SeedBoards(folder.Path());
    ServicesOptions options = ServicesWorld::NoDelay();
    options.dataFolder = folder.Path();
    return options;
}

const BoardRows LEVEL1_ROWS = Padded({{"Cal", "1500"}, {"Dee", "1200"}, {"Bea", "900"}});
const BoardRows LEVEL2_ROWS = Padded({{"Bea", "42"}});

class LeaderboardDataTest : public ::testing::Test {
protected:
    LeaderboardDataTest() {
        OculusPlatform::ResetRunState();
        SpawnPlatform({.debugMode = false});
        world.Step();
    }
    ~LeaderboardDataTest() override { OculusPlatform::ResetRunState(); }

    // Declaration order matters: the folder must exist before the services are seeded from it and
    // must outlive them, and the board needs the world to spawn into.
    ScratchFolder folder;
    ServicesWorld services{SeededOptions(folder)};
    ServicesModule& module = services.Services();
    TestWorld& world = services.World();
    LeaderboardData& board = SpawnBoard();
};

TEST_F(LeaderboardDataTest, ThreeEntriesFillThreeRowsAndEmptyTheOtherSeven) {
    board.SetLeaderboards("Level1");
    EXPECT_EQ(RowsOf(board), BoardRows(10, {"-", "-"}));  // nothing inside the call
    world.Step();
    EXPECT_EQ(RowsOf(board), LEVEL1_ROWS);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::GetLeaderboardEntries), 1);
}

// Level1 is shown first, so the empty rows can only come from the failed request.
TEST_F(LeaderboardDataTest, AnErrorEmptiesEveryRow) {
    board.SetLeaderboards("Level1");
    world.Step();
    board.SetLeaderboards("NoSuchBoard");
    world.Step();
    EXPECT_EQ(RowsOf(board), Padded({}));
}

// The delay in force when a request is made applies to it: Level2 answers at 0.2 s and shows at
// 0.5 s, then Level1 answers at 1.0 s and replaces it, though it was selected first.
TEST_F(LeaderboardDataTest, AnAnswerForAnEarlierSelectionArrivingLateOverwritesTheBoard) {
    module.SetAnswerDelay(1.0);
    board.SetLeaderboards("Level1");
    module.SetAnswerDelay(0.2);
    board.SetLeaderboards("Level2");
    world.StepSeconds(0.5);
    EXPECT_EQ(RowsOf(board), LEVEL2_ROWS);
    world.StepSeconds(0.5);
    EXPECT_EQ(RowsOf(board), LEVEL1_ROWS);
}

TEST_F(LeaderboardDataTest, ABoardDestroyedBeforeTheAnswerIsLeftAlone) {
    board.SetLeaderboards("Level1");
    DestroyImmediate(board.Owner());
    world.Step();
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
    EXPECT_TRUE(world.Log().Lines().empty());
}

// Scores are 100 minus rank, so row ten is P10 with 90, and ranks 11 and 12 have no row.
TEST_F(LeaderboardDataTest, SetUIFillsAtMostTenRows) {
    LeaderboardPage page;
    for (int rank = 1; rank <= 12; ++rank) {
        page.entries.push_back({rank, {static_cast<std::uint64_t>(rank), "P" + std::to_string(rank)}, 100 - rank, "", 0});
    }
    board.SetUI(page);
    const BoardRows rows = RowsOf(board);
    EXPECT_EQ(rows.front(), (std::pair<std::string, std::string>{"P1", "99"}));
    EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"P10", "90"}));
}

// 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour, so a detour
// through floating point would change the last digit.
TEST_F(LeaderboardDataTest, ScoresAreWrittenAsSixtyFourBitDecimals) {
    LeaderboardPage page;
    page.entries.push_back({1, {1, "Big"}, 9007199254740993, "", 0});
    page.entries.push_back({2, {2, "Low"}, -12, "", 0});
    board.SetUI(page);
    EXPECT_EQ(RowsOf(board), Padded({{"Big", "9007199254740993"}, {"Low", "-12"}}));
}

TEST(LeaderboardData, WithoutServicesTheRowsStayAsTheyAre) {
    TestWorld world;
    LeaderboardData& board = SpawnBoard("authored");
    board.SetLeaderboards("Level1");
    world.Step(3);
    EXPECT_EQ(RowsOf(board), BoardRows(10, {"authored", "authored"}));
}

}  // namespace
}  // namespace ballpoint
