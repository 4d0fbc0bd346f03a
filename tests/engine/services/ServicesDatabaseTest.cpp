/*
 * Tests the services database directly: the local user, definitions, leaderboard entries and
 * achievement progress. Most tests use a database in memory; those about files and reopening use a
 * scratch folder, and close one database before opening the next on the same file. Times are
 * passed in by the caller, so the tests can compare them exactly. The leaderboard tests build on a
 * board with known scores, from which each expected rank can be worked out by hand.
 */
#include "engine/services/ServicesDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"
#include "tests/support/AtTheSameMoment.h"

namespace ballpoint {
namespace {

// A fixed time; later events are written as NOW plus a few seconds.
constexpr std::int64_t NOW = 1700000000;

// These two must equal the first and fourth of the test definitions, since the achievements test
// compares them with the stored list.
const AchievementDefinition LEVEL1{"Level1", AchievementKind::Simple, 1};
const AchievementDefinition STEPS{"Steps", AchievementKind::Count, 10};

// Opens a database without a file and passes its ownership to the caller.
std::unique_ptr<ServicesDatabase> Memory() {
    auto database = ServicesDatabase::InMemory();
    EXPECT_TRUE(database) << database.ErrorMessage();
    return std::move(database).Value();
}

// The folder must outlive the returned database, whose file lies in it.
std::unique_ptr<ServicesDatabase> OpenIn(const ScratchFolder& folder) {
    auto database = ServicesDatabase::OpenInFolder(folder.Path());
    EXPECT_TRUE(database) << database.ErrorMessage();
    return std::move(database).Value();
}

std::vector<int> Ranks(const LeaderboardPage& page) {
    std::vector<int> ranks;
    for (const LeaderboardEntry& entry : page.entries) ranks.push_back(entry.rank);
    return ranks;
}

std::vector<std::uint64_t> UserIds(const LeaderboardPage& page) {
    std::vector<std::uint64_t> ids;
    for (const LeaderboardEntry& entry : page.entries) ids.push_back(entry.user.id);
    return ids;
}

TEST(ServicesDatabase, LocalUserIsCreatedOnceAndKeptInTheFile) {
    const ScratchFolder folder;
    // Declared outside the inner scope, so that it can be compared after the first database has
    // closed.
    ServicesUser first;
    {
        auto database = OpenIn(folder);
        // Finding only looks, so a fresh file has no local user until LocalUser creates one.
        ASSERT_FALSE(database->FindLocalUser().Value().has_value());
        first = database->LocalUser("Ada").Value();
        EXPECT_NE(first.id, 0u);
        EXPECT_EQ(first.displayName, "Ada");
        // Once a local user exists the name is ignored, and the first user comes back with its id
        // and name unchanged.
        EXPECT_EQ(database->LocalUser("Someone else").Value(), first);
    }
    auto reopened = OpenIn(folder);
    EXPECT_EQ(reopened->LocalUser("Someone else").Value(), first);
    EXPECT_EQ(reopened->FindLocalUser().Value(), first);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / ServicesDatabase::FILE_NAME));
}

TEST(ServicesDatabase, OpenInFolderCreatesMissingFolders) {
    const ScratchFolder folder;
    const auto nested = folder.Path() / "a" / "b";
    ASSERT_TRUE(ServicesDatabase::OpenInFolder(nested));
    EXPECT_TRUE(std::filesystem::exists(nested / ServicesDatabase::FILE_NAME));
}

// Copies of the game started at once on a fresh data folder all get the file one of them creates.
TEST(ServicesDatabase, OpenersAtTheSameMomentAllGetTheFile) {
    // A race may not show on the first try, so it is repeated, each time on an empty folder where
    // the file has yet to be created.
    for (int round = 0; round < 20; ++round) {
        const ScratchFolder folder;
        const std::vector<std::string> failures = AtTheSameMoment(4, [&] {
            const auto database = ServicesDatabase::OpenInFolder(folder.Path());
            // An empty text stands for success, so any other text is the reason an opener failed.
            return database ? std::string() : database.ErrorMessage();
        });
        for (const std::string& failure : failures) ASSERT_EQ(failure, "") << "round " << round;
    }
}

TEST(ServicesDatabase, OpenExistingNeverCreatesAFile) {
    const ScratchFolder folder;
    const auto opened = ServicesDatabase::OpenExisting(folder.Path());
    ASSERT_FALSE(opened);
    // The message names the file that was looked for, although it does not exist.
    EXPECT_NE(opened.ErrorMessage().find((folder.Path() / "services.db").string()), std::string::npos)
        << opened.ErrorMessage();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / ServicesDatabase::FILE_NAME));
}

TEST(ServicesDatabase, RefusesAFileOfANewerLayout) {
    const ScratchFolder folder;
    const auto file = folder.Path() / ServicesDatabase::FILE_NAME;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // Setting the version makes SQLite write a real file with 7 in its header and no tables.
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const auto opened = ServicesDatabase::OpenInFolder(folder.Path());
    // A newer layout makes the opening fail, unlike an unreadable file, which is moved aside and
    // replaced. The message has to give both the version and the path.
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.ErrorMessage().find("layout version 7"), std::string::npos) << opened.ErrorMessage();
    EXPECT_NE(opened.ErrorMessage().find(file.string()), std::string::npos) << opened.ErrorMessage();
}

TEST(ServicesDatabase, DefinitionsRoundTripAndReplaceTheOldOnes) {
    auto database = Memory();
    // Loading before anything was stored succeeds with empty lists.
    EXPECT_TRUE(database->LoadDefinitions()->Leaderboards().empty());
    // This first set shares no names with the second, so anything left over from it would break
    // the comparisons below.
    ASSERT_TRUE(database->StoreDefinitions(ServicesDefinitions("1", {{"Old", AchievementKind::Simple, 1}}, {"Old"})));
    ASSERT_TRUE(database->StoreDefinitions(TestDefinitions()));
    const auto loaded = database->LoadDefinitions();
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    EXPECT_EQ(loaded->MobileApplicationId(), TEST_APPLICATION_ID);
    EXPECT_EQ(loaded->Achievements(), TestDefinitions().Achievements());
    EXPECT_EQ(loaded->Leaderboards(), TestDefinitions().Leaderboards());
}

// Two scores written one after the other by the same user. secondChanges is the expected answer of
// the second write, and kept is the score that remains.
struct ScoreCase {
    const char* name;
    std::int64_t first;
    std::int64_t second;
    bool forceUpdate;
    bool secondChanges;
    std::int64_t kept;
};

class ServicesDatabaseScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ServicesDatabaseScores, KeepTheBestUnlessForced) {
    const ScoreCase& row = GetParam();
    auto database = Memory();
    const ServicesUser user = database->LocalUser("Ada").Value();
    EXPECT_TRUE(database->WriteEntry("Level1", user.id, row.first, "one", false, NOW).Value());
    // The second write has its own text and time, so the entry shows which write was kept. Score,
    // text and time must change together or not at all.
    EXPECT_EQ(database->WriteEntry("Level1", user.id, row.second, "two", row.forceUpdate, NOW + 5).Value(),
              row.secondChanges);
    const LeaderboardPage page =
        database->ReadEntries("Level1", user.id, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top).Value();
    // A user has one entry on a board, however often they write.
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].score, row.kept);
    EXPECT_EQ(page.entries[0].extraData, row.secondChanges ? "two" : "one");
    EXPECT_EQ(page.entries[0].timestamp, row.secondChanges ? NOW + 5 : NOW);
    EXPECT_EQ(page.entries[0].user, user);
}

// Equal scores count as no improvement, so the earlier text and time stay. Only the forced row
// lowers a score, from 150 to 100. The largest 64-bit value would not survive a detour through a
// 32-bit integer or a double.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServicesDatabaseScores,
    ::testing::Values(ScoreCase{"BetterReplaces", 100, 150, false, true, 150},
                      ScoreCase{"WorseIsIgnored", 150, 100, false, false, 150},
                      ScoreCase{"EqualIsIgnored", 150, 150, false, false, 150},
                      ScoreCase{"ForcedWorseReplaces", 150, 100, true, true, 100},
                      ScoreCase{"NegativeBeatsMoreNegative", -50, -10, false, true, -10},
                      ScoreCase{"SixtyFourBits", 1, std::numeric_limits<std::int64_t>::max(), false, true,
                                std::numeric_limits<std::int64_t>::max()}),
    [](const ::testing::TestParamInfo<ScoreCase>& row) { return std::string(row.param.name); });

// Users 1..count with scores 100 * id, so rank r holds user count + 1 - r.
std::unique_ptr<ServicesDatabase> BoardOf(int count, std::uint64_t& localId) {
    auto database = Memory();
    // The local user gets no score here, so each test can choose where on the board to place them,
    // or leave them off it.
    localId = database->LocalUser("Local").Value().id;
    for (int id = 1; id <= count; ++id) {
        const auto user = static_cast<std::uint64_t>(id);
        EXPECT_TRUE(database->AddUser({user, "User" + std::to_string(id)}));
        EXPECT_TRUE(database->WriteEntry("Level1", user, 100 * id, "", false, NOW));
    }
    return database;
}

TEST(ServicesDatabase, ReadsFromTheTopInRankOrder) {
    std::uint64_t local = 0;
    auto database = BoardOf(12, local);
    // Twelve users with a page of 10 give ranks 1 to 10. Rank 1 is user 12 with 1200, and rank 10
    // is user 12 + 1 - 10 = 3 with 300. The total still counts all twelve.
    const auto page = database->ReadEntries("Level1", local, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    ASSERT_TRUE(page) << page.ErrorMessage();
    EXPECT_EQ(page->leaderboardName, "Level1");
    EXPECT_EQ(page->totalCount, 12);
    EXPECT_EQ(Ranks(page.Value()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(page->entries.front().user, (ServicesUser{12, "User12"}));
    EXPECT_EQ(page->entries.front().score, 1200);
    EXPECT_EQ(page->entries.back().score, 300);

    // Scores belong to one board, so a board nobody has played is an empty page and not an error.
    const auto other = database->ReadEntries("Level2", local, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    EXPECT_TRUE(other->entries.empty());
    EXPECT_EQ(other->totalCount, 0);
}

TEST(ServicesDatabase, EqualScoresRankByWhoReachedThemFirst) {
    auto database = Memory();
    // The ids are neither rising nor falling and the times are all equal, so only the order of
    // writing can give 5, 3, 9.
    for (std::uint64_t id : {5u, 3u, 9u}) {
        ASSERT_TRUE(database->AddUser({id, "U"}));
        ASSERT_TRUE(database->WriteEntry("Level1", id, 500, "", false, NOW));
    }
    // Improving moves a user behind those who already had the new score.
    ASSERT_TRUE(database->AddUser({1, "U"}));
    ASSERT_TRUE(database->WriteEntry("Level1", 1, 400, "", false, NOW));
    // User 1 has the lowest id and was already on the board with 400, yet comes last, because 500
    // was reached after the others.
    ASSERT_TRUE(database->WriteEntry("Level1", 1, 500, "", false, NOW));
    const auto page = database->ReadEntries("Level1", 1, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    EXPECT_EQ(UserIds(page.Value()), (std::vector<std::uint64_t>{5, 3, 9, 1}));
}

// A board, the viewer's score on it, the page size asked for and the ranks the page should show.
struct CenteredCase {
    const char* name;
    int boardSize;
    std::int64_t localScore;  // placed among users scoring 100, 200, ...
    int count;
    std::vector<int> ranks;
};

class ServicesDatabaseCentered : public ::testing::TestWithParam<CenteredCase> {};

TEST_P(ServicesDatabaseCentered, WindowAroundTheViewer) {
    const CenteredCase& row = GetParam();
    std::uint64_t local = 0;
    auto database = BoardOf(row.boardSize, local);
    // The viewer joins after the board is built, which is why the total below is one more than
    // boardSize.
    ASSERT_TRUE(database->WriteEntry("Level1", local, row.localScore, "", false, NOW));
    const auto page =
        database->ReadEntries("Level1", local, row.count, LeaderboardFilter::Everybody, LeaderboardStart::AroundUser);
    ASSERT_TRUE(page) << page.ErrorMessage();
    EXPECT_EQ(Ranks(page.Value()), row.ranks);
    EXPECT_EQ(page->totalCount, row.boardSize + 1);
}

// With 1050 among 20 users, the ten with 1100 to 2000 are ahead, so the viewer has rank 11. Five
// entries give two on either side; four give one above and two below. At either end the window
// shifts to stay full: 50 has rank 21, so the page is 17 to 21. A board of three fills only three
// of ten places.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServicesDatabaseCentered,
    ::testing::Values(CenteredCase{"Middle", 20, 1050, 5, {9, 10, 11, 12, 13}},  // local is rank 11
                      CenteredCase{"EvenCountShowsMoreBelow", 20, 1050, 4, {10, 11, 12, 13}},
                      CenteredCase{"AtTheTop", 20, 5000, 5, {1, 2, 3, 4, 5}},
                      CenteredCase{"AtTheBottom", 20, 50, 5, {17, 18, 19, 20, 21}},
                      CenteredCase{"BoardSmallerThanCount", 2, 150, 10, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<CenteredCase>& row) { return std::string(row.param.name); });

TEST(ServicesDatabase, CenteredWithoutAnEntryOfTheViewerIsEmpty) {
    std::uint64_t local = 0;
    auto database = BoardOf(5, local);
    // Without a score there is no place to centre on. The read still succeeds, and the total still
    // counts the five users on the board.
    const auto page = database->ReadEntries("Level1", local, 3, LeaderboardFilter::Everybody, LeaderboardStart::AroundUser);
    ASSERT_TRUE(page) << page.ErrorMessage();
    EXPECT_TRUE(page->entries.empty());
    EXPECT_EQ(page->totalCount, 5);
}

TEST(ServicesDatabase, FriendsFilterShowsFriendsAndTheViewerWithTheirRanksOnTheWholeBoard) {
    std::uint64_t local = 0;
    auto database = BoardOf(6, local);
    // Users 6, 5 and 4 have 600, 500 and 400, all above 350.
    ASSERT_TRUE(database->WriteEntry("Level1", local, 350, "", false, NOW));  // rank 4
    ASSERT_TRUE(database->AddFriend(local, 2));
    ASSERT_TRUE(database->AddFriend(local, 6));
    // User 5 has rank 2 on the board and must not appear in the local user's list.
    ASSERT_TRUE(database->AddFriend(3, 5));  // someone else's friend
    const auto page = database->ReadEntries("Level1", local, 10, LeaderboardFilter::Friends, LeaderboardStart::Top);
    ASSERT_TRUE(page) << page.ErrorMessage();
    EXPECT_EQ(UserIds(page.Value()), (std::vector<std::uint64_t>{6, local, 2}));
    // The ranks are those on the whole board, so they have gaps: user 2 with 200 stands behind
    // 600, 500, 400, 350 and 300, which makes 6. The total counts only the three who pass the
    // filter.
    EXPECT_EQ(Ranks(page.Value()), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(page->totalCount, 3);
}

TEST(ServicesDatabase, UnlockKeepsTheFirstTime) {
    auto database = Memory();
    const auto user = database->LocalUser("Ada").Value();
    const auto first = database->Unlock(user.id, LEVEL1, NOW);
    ASSERT_TRUE(first) << first.ErrorMessage();
    EXPECT_TRUE(first->justUnlocked);
    EXPECT_TRUE(first->state.unlocked);
    EXPECT_EQ(first->state.unlockTime, NOW);
    // A second unlock is no error; it reports nothing new and keeps the original time.
    const auto again = database->Unlock(user.id, LEVEL1, NOW + 60);
    EXPECT_FALSE(again->justUnlocked);
    EXPECT_TRUE(again->state.unlocked);
    EXPECT_EQ(again->state.unlockTime, NOW);
}

TEST(ServicesDatabase, CountsUnlockAtTheTargetAndSaturate) {
    auto database = Memory();
    const auto user = database->LocalUser("Ada").Value();
    auto update = database->AddCount(user.id, STEPS, 3, NOW);
    EXPECT_EQ(update->state.count, 3);
    EXPECT_FALSE(update->state.unlocked);
    // Adding 0 changes nothing and returns the current state.
    update = database->AddCount(user.id, STEPS, 0, NOW);
    EXPECT_EQ(update->state.count, 3);
    // 3 + 7 reaches the target of 10 exactly, which is enough to unlock, at the time of this call.
    update = database->AddCount(user.id, STEPS, 7, NOW + 1);
    EXPECT_EQ(update->state.count, 10);
    EXPECT_TRUE(update->justUnlocked);
    EXPECT_EQ(update->state.unlockTime, NOW + 1);
    // Counting goes on after the unlock. The sum would pass the signed 64-bit range, so it stops
    // at the largest value instead of wrapping to a negative one.
    update = database->AddCount(user.id, STEPS, std::numeric_limits<std::uint64_t>::max(), NOW + 2);
    EXPECT_EQ(update->state.count, std::numeric_limits<std::int64_t>::max());
    // Unlocking is reported once, by the call that reached the target, and its time stays.
    EXPECT_FALSE(update->justUnlocked);
    EXPECT_EQ(update->state.unlockTime, NOW + 1);
}

TEST(ServicesDatabase, AchievementsListEveryDefinitionWithThisUsersState) {
    auto database = Memory();
    // The list is made from the stored definitions, so they have to be stored before it is read.
    ASSERT_TRUE(database->StoreDefinitions(TestDefinitions()));
    const auto user = database->LocalUser("Ada").Value();
    ASSERT_TRUE(database->AddUser({77, "Other"}));
    // Progress of another user, which must not show in the local user's states.
    ASSERT_TRUE(database->Unlock(77, {"Level2", AchievementKind::Simple, 1}, NOW));
    ASSERT_TRUE(database->Unlock(user.id, LEVEL1, NOW));
    ASSERT_TRUE(database->AddCount(user.id, STEPS, 4, NOW));
    const auto states = database->Achievements(user.id);
    ASSERT_TRUE(states) << states.ErrorMessage();
    // All four definitions are listed in their stored order, also the two this user has not
    // unlocked or counted.
    ASSERT_EQ(states->size(), 4u);
    EXPECT_EQ(states.Value()[0].definition, LEVEL1);
    EXPECT_TRUE(states.Value()[0].unlocked);
    EXPECT_EQ(states.Value()[1].definition.name, "Level2");
    EXPECT_FALSE(states.Value()[1].unlocked);  // only the other user has it
    EXPECT_EQ(states.Value()[2].definition.name, "FreemodePaint");
    EXPECT_FALSE(states.Value()[2].unlocked);
    // A locked achievement has 0 as its unlock time.
    EXPECT_EQ(states.Value()[2].unlockTime, 0);
    EXPECT_EQ(states.Value()[3].definition, STEPS);
    EXPECT_EQ(states.Value()[3].count, 4);
}

// Names and texts reach the file as bound values, so quotes and statement text are just data.
TEST(ServicesDatabase, HostileNamesAreKeptAsGiven) {
    auto database = Memory();
    // Pasted into a statement, this would end the quoted text and drop a table.
    const std::string name = "Robert'); DROP TABLE users; --";
    // The length is given because the text starts with a zero byte, where a plain conversion from
    // the literal would stop and leave it empty.
    const std::string extra("\0bytes\"'", 8);
    ASSERT_TRUE(database->AddUser({1, name}));
    // The board's name is in no stored definition; the database takes it as given, and checking
    // names is left to its caller.
    ASSERT_TRUE(database->WriteEntry(name, 1, 5, extra, false, NOW));
    ASSERT_TRUE(database->Unlock(1, {name, AchievementKind::Simple, 1}, NOW));
    const auto page = database->ReadEntries(name, 1, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    ASSERT_TRUE(page) << page.ErrorMessage();
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].user.displayName, name);
    EXPECT_EQ(page->entries[0].extraData, extra);
    // The users table is still there and takes new rows.
    EXPECT_TRUE(database->AddUser({2, "still works"}));
}

TEST(ServicesDatabase, UnsignedIdsAboveTheSignedRangeRoundTrip) {
    auto database = Memory();
    // SQLite integers are signed 64-bit, so this id is stored as -5 and must turn back into the
    // same unsigned value when read.
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max() - 4;
    ASSERT_TRUE(database->AddUser({big, "Big"}));
    ASSERT_TRUE(database->WriteEntry("Level1", big, 9, "", false, NOW));
    // Reading around the viewer also uses the id to find their entry, so both directions of the
    // conversion are tested.
    const auto page = database->ReadEntries("Level1", big, 1, LeaderboardFilter::Everybody, LeaderboardStart::AroundUser);
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].user.id, big);
}

}  // namespace
}  // namespace ballpoint
