/*
 * Tests the services backend through its requests, from the refusals before initialisation to play
 * that outlives the object. The fixture starts a backend but leaves the Initialize call to each
 * test, because the state before it is tested too. Requests return an answer that holds either a
 * value or an error with a code and a message, and the tests check both. The last two tests build
 * their own backends, since they need a particular data folder.
 */
#include "engine/services/ServicesBackend.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"

namespace ballpoint {
namespace {

class ServicesBackendTest : public ::testing::Test {
protected:
    ServicesBackendTest() : backend(TestDefinitions(), Options()) { backend.Start(); }

    // Static, because it runs in the constructor's initialiser list, before the backend exists.
    static ServicesOptions Options() {
        ServicesOptions options;
        options.localUserName = "Ada";
        return options;
    }

    template <class T>
    static ServicesErrorCode CodeOf(const ServicesAnswer<T>& answer) {
        // A request that unexpectedly succeeds is recorded as a failure here, and the fallback
        // code below avoids asking a successful answer for its error.
        EXPECT_TRUE(answer.IsError());
        return answer.IsError() ? answer.GetError().code : ServicesErrorCode::RequestFailed;
    }

    ServicesBackend backend;
};

TEST_F(ServicesBackendTest, EveryRequestButInitialisationWaitsForIt) {
    // The names used here are valid ones, so the missing initialisation is the only reason left to
    // refuse.
    EXPECT_EQ(CodeOf(backend.GetLoggedInUser()), ServicesErrorCode::NotInitialized);
    EXPECT_EQ(CodeOf(backend.UnlockAchievement("Level1")), ServicesErrorCode::NotInitialized);
    EXPECT_EQ(CodeOf(backend.AddAchievementCount("Steps", 1)), ServicesErrorCode::NotInitialized);
    EXPECT_EQ(CodeOf(backend.GetAchievements()), ServicesErrorCode::NotInitialized);
    EXPECT_EQ(CodeOf(backend.WriteLeaderboardEntry("Level1", 5, "", false)), ServicesErrorCode::NotInitialized);
    EXPECT_EQ(CodeOf(backend.GetLeaderboardEntries("Level1", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top)),
              ServicesErrorCode::NotInitialized);
    EXPECT_EQ(backend.GetLoggedInUser().GetError().message, "the platform services are not initialised");
}

TEST_F(ServicesBackendTest, InitialisationNeedsTheConfiguredIdentifier) {
    EXPECT_EQ(CodeOf(backend.Initialize("")), ServicesErrorCode::InvalidArgument);
    EXPECT_EQ(CodeOf(backend.Initialize("999")), ServicesErrorCode::InvalidArgument);
    EXPECT_EQ(backend.Initialize("999").GetError().message, "unknown application identifier \"999\"");
    // The two refused attempts must leave the backend uninitialised, and must not stop the correct
    // identifier from working afterwards.
    EXPECT_EQ(CodeOf(backend.GetLoggedInUser()), ServicesErrorCode::NotInitialized);
    EXPECT_FALSE(backend.Initialize(TEST_APPLICATION_ID).IsError());
    const auto user = backend.GetLoggedInUser();
    ASSERT_FALSE(user.IsError()) << user.GetError().message;
    EXPECT_EQ(user.Value().displayName, "Ada");
    // Every local user needs a nonzero id.
    EXPECT_NE(user.Value().id, 0u);
}

TEST_F(ServicesBackendTest, UnknownNamesAnswerAnError) {
    ASSERT_FALSE(backend.Initialize(TEST_APPLICATION_ID).IsError());
    EXPECT_EQ(CodeOf(backend.UnlockAchievement("Level9")), ServicesErrorCode::UnknownName);
    EXPECT_EQ(backend.UnlockAchievement("Level9").GetError().message, "no achievement is named \"Level9\"");
    EXPECT_EQ(CodeOf(backend.AddAchievementCount("Level9", 1)), ServicesErrorCode::UnknownName);
    // FreemodePaint is an achievement without a leaderboard of that name, so the two kinds of
    // names must be looked up separately.
    EXPECT_EQ(CodeOf(backend.WriteLeaderboardEntry("FreemodePaint", 5, "", false)), ServicesErrorCode::UnknownName);
    EXPECT_EQ(backend.WriteLeaderboardEntry("Nope", 5, "", false).GetError().message,
              "no leaderboard is named \"Nope\"");
    EXPECT_EQ(CodeOf(backend.GetLeaderboardEntries("Nope", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top)),
              ServicesErrorCode::UnknownName);
}

TEST_F(ServicesBackendTest, CountsOnlyOnCountingAchievementsAndReadsNeedACount) {
    ASSERT_FALSE(backend.Initialize(TEST_APPLICATION_ID).IsError());
    // Level1 is a known achievement but not a counting one, so the argument is at fault and not
    // the name.
    EXPECT_EQ(CodeOf(backend.AddAchievementCount("Level1", 1)), ServicesErrorCode::InvalidArgument);
    // A page of zero entries is refused rather than answered with an empty page.
    EXPECT_EQ(CodeOf(backend.GetLeaderboardEntries("Level1", 0, LeaderboardFilter::Everybody, LeaderboardStart::Top)),
              ServicesErrorCode::InvalidArgument);
    const auto counted = backend.AddAchievementCount("Steps", 3);
    ASSERT_FALSE(counted.IsError()) << counted.GetError().message;
    EXPECT_EQ(counted.Value().state.count, 3);
}

TEST_F(ServicesBackendTest, PlayIsKeptForTheLocalUser) {
    ASSERT_FALSE(backend.Initialize(TEST_APPLICATION_ID).IsError());
    const auto unlocked = backend.UnlockAchievement("Level2");
    ASSERT_FALSE(unlocked.IsError()) << unlocked.GetError().message;
    EXPECT_TRUE(unlocked.Value().justUnlocked);
    EXPECT_GT(unlocked.Value().state.unlockTime, 0);
    // The value tells whether the score was stored. The first write is; 200 is lower than 300 and
    // not forced, so the second is not, and the page below still shows 300.
    EXPECT_TRUE(backend.WriteLeaderboardEntry("Level1", 300, "x", false).Value());
    EXPECT_FALSE(backend.WriteLeaderboardEntry("Level1", 200, "", false).Value());

    const auto states = backend.GetAchievements();
    ASSERT_FALSE(states.IsError());
    // There is one state for each definition, in the order of the definitions, also for
    // achievements the user has not touched. Index 0 is Level1, still locked, and index 1 is
    // Level2.
    ASSERT_EQ(states.Value().size(), TestDefinitions().Achievements().size());
    EXPECT_FALSE(states.Value()[0].unlocked);
    EXPECT_TRUE(states.Value()[1].unlocked);

    const auto page = backend.GetLeaderboardEntries("Level1", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    ASSERT_FALSE(page.IsError());
    ASSERT_EQ(page.Value().entries.size(), 1u);
    EXPECT_EQ(page.Value().entries[0].score, 300);
    // The entry carries the whole user, id and display name, not just the id.
    EXPECT_EQ(page.Value().entries[0].user, backend.GetLoggedInUser().Value());
}

TEST(ServicesBackend, StorageOutOfReachMakesTheServicesUnreachable) {
    const ScratchFolder folder;
    const auto blocked = folder.Path() / "file";
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // whatever rights the test runs with.
    std::ofstream(blocked) << "not a folder";
    ServicesOptions options;
    options.dataFolder = blocked / "data";
    ServicesBackend backend(TestDefinitions(), options);
    // The capture has to exist before Start, which logs the one line checked below.
    const LogCapture log;
    backend.Start();
    EXPECT_FALSE(backend.HasStorage());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find((blocked / "data" / "services.db").string()), std::string::npos)
        << log.Lines()[0].text;
    // The identifier is correct, so the error can only come from the storage.
    const auto answer = backend.Initialize(TEST_APPLICATION_ID);
    ASSERT_TRUE(answer.IsError());
    EXPECT_EQ(answer.GetError().code, ServicesErrorCode::Unreachable);
    EXPECT_TRUE(backend.UnlockAchievement("Level1").IsError());
}

TEST(ServicesBackend, TheLocalUserAndPlaySurviveARestart) {
    const ScratchFolder folder;
    ServicesOptions options;
    options.dataFolder = folder.Path();
    ServicesUser user;
    {
        // The inner scope destroys the first backend before the second opens the same folder, as a
        // restart would.
        ServicesBackend first(TestDefinitions(), options);
        first.Start();
        ASSERT_FALSE(first.Initialize(TEST_APPLICATION_ID).IsError());
        user = first.GetLoggedInUser().Value();
        ASSERT_FALSE(first.UnlockAchievement("Level1").IsError());
    }
    ServicesBackend second(TestDefinitions(), options);
    second.Start();
    ASSERT_FALSE(second.Initialize(TEST_APPLICATION_ID).IsError());
    EXPECT_EQ(second.GetLoggedInUser().Value(), user);
    // The unlock from the first run is found in the file, so this one is not new.
    EXPECT_FALSE(second.UnlockAchievement("Level1").Value().justUnlocked);
}

}  // namespace
}  // namespace ballpoint
