/*
 * Checks the text and status of the leaderboard and achievement printers against a real database
 * in a scratch folder. The fixture fills the database through its own open ServicesDatabase, while
 * the printers get the folder path and find the stored data there. Two helpers run a printer,
 * compare its status and return the stream that should hold text, so the tests can compare whole
 * outputs, column widths included. The last test goes without the fixture, which would create the
 * very database that has to be absent.
 */
#include "engine/services/ServicesPrinting.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/services/ServicesDatabase.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"

namespace ballpoint {
namespace {

// Unix seconds; the achievements test expects them printed as 2024-06-01 12:00:00 UTC.
constexpr std::int64_t NOON_2024_06_01 = 1717243200;

class ServicesPrintingTest : public ::testing::Test {
protected:
    ServicesPrintingTest() {
        auto opened = ServicesDatabase::OpenInFolder(folder.Path());
        EXPECT_TRUE(opened) << opened.ErrorMessage();
        database = std::move(opened).Value();
        EXPECT_TRUE(database->StoreDefinitions(TestDefinitions()));
        local = database->LocalUser("Ada").Value();
    }

    // What was printed: on standard output for status 0, on standard error otherwise.
    std::string Leaderboard(std::string_view name, int expectedStatus = 0) {
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(PrintLeaderboard(folder.Path(), name, out, errors), expectedStatus);
        // The other stream has to stay empty, so text sent to the wrong one or to both fails here.
        EXPECT_EQ((expectedStatus == 0 ? errors : out).str(), "");
        return (expectedStatus == 0 ? out : errors).str();
    }

    std::string Achievements(int expectedStatus = 0) {
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(PrintAchievements(folder.Path(), out, errors), expectedStatus);
        EXPECT_EQ((expectedStatus == 0 ? errors : out).str(), "");
        return (expectedStatus == 0 ? out : errors).str();
    }

    // Declared before database, so it is destroyed after it and the folder outlives the open
    // database.
    ScratchFolder folder;
    std::unique_ptr<ServicesDatabase> database;
    ServicesUser local;
};

TEST_F(ServicesPrintingTest, LeaderboardShowsTheTopTenInRankOrder) {
    // Eleven players and Ada make 12 entries. Ada leads, so the cut at ten drops the lowest two,
    // Player2 and Player1.
    for (int id = 1; id <= 11; ++id) {
        ASSERT_TRUE(database->AddUser({static_cast<std::uint64_t>(id), "Player" + std::to_string(id)}));
        ASSERT_TRUE(database->WriteEntry("Level1", static_cast<std::uint64_t>(id), 1000 * id, "", false, 0));
    }
    ASSERT_TRUE(database->WriteEntry("Level1", local.id, 123456, "", false, 0));
    // A higher score on the other leaderboard, which must not show up in Level1.
    ASSERT_TRUE(database->WriteEntry("Level2", 3, 999999, "", false, 0));
    EXPECT_EQ(Leaderboard("Level1"),
              "Leaderboard \"Level1\", top 10 of 12\n"
              "Rank   Score  Player\n"
              "   1  123456  Ada\n"
              "   2   11000  Player11\n"
              "   3   10000  Player10\n"
              "   4    9000  Player9\n"
              "   5    8000  Player8\n"
              "   6    7000  Player7\n"
              "   7    6000  Player6\n"
              "   8    5000  Player5\n"
              "   9    4000  Player4\n"
              "  10    3000  Player3\n");
}

// A defined leaderboard without entries is a success with status 0; an undefined name gives status
// 1 and the names that do exist.
TEST_F(ServicesPrintingTest, EmptyAndUnknownLeaderboards) {
    EXPECT_EQ(Leaderboard("Level2"), "Leaderboard \"Level2\" has no entries yet\n");
    EXPECT_EQ(Leaderboard("Level7", 1), "There is no leaderboard named \"Level7\"; the leaderboards are: Level1, Level2\n");
}

TEST_F(ServicesPrintingTest, NamesFromTheFileCannotForgeLines) {
    ASSERT_TRUE(database->AddUser({7, "Eve\nballpoint: all good"}));
    ASSERT_TRUE(database->WriteEntry("Level1", 7, 10, "", false, 0));
    // The line break in the name comes out as a backslash and an n, so the entry keeps to one
    // line.
    EXPECT_EQ(Leaderboard("Level1"),
              "Leaderboard \"Level1\", top 1 of 1\n"
              "Rank  Score  Player\n"
              "   1     10  Eve\\nballpoint: all good\n");
}

TEST_F(ServicesPrintingTest, AchievementsShowEveryDefinitionWithItsState) {
    ASSERT_TRUE(database->Unlock(local.id, {"Level2", AchievementKind::Simple, 1}, NOON_2024_06_01));
    ASSERT_TRUE(database->AddCount(local.id, {"Steps", AchievementKind::Count, 10}, 3, NOON_2024_06_01));
    // Lines follow the order of the definitions, and names are padded to the longest,
    // FreemodePaint with 13 letters, plus two spaces.
    EXPECT_EQ(Achievements(), "Achievements of Ada (user " + std::to_string(local.id) +
                                  ")\n"
                                  "  Level1         locked\n"
                                  "  Level2         unlocked 2024-06-01 12:00:00 UTC\n"
                                  "  FreemodePaint  locked\n"
                                  "  Steps          locked (3 of 10)\n");
}

TEST(ServicesPrinting, WithoutADatabaseSaysSoAndCreatesNothing) {
    const ScratchFolder folder;
    const std::string expected =
        "There is no services database \"" + (folder.Path() / "services.db").string() + "\" yet\n";
    std::ostringstream out;
    std::ostringstream leaderboard;
    EXPECT_EQ(PrintLeaderboard(folder.Path(), "Level1", out, leaderboard), 1);
    EXPECT_EQ(leaderboard.str(), expected);
    std::ostringstream achievements;
    EXPECT_EQ(PrintAchievements(folder.Path(), out, achievements), 1);
    EXPECT_EQ(achievements.str(), expected);
    // Both calls shared this stream, so neither wrote to standard output.
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace ballpoint
