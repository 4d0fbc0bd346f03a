/*
 * Exercises score submission through the platform object's leaderboards wrapper against a test
 * services module. A test spawns the platform, submits scores and steps the world, then reads the
 * entries back from the module itself rather than through the wrapper. The platform's run state is
 * static, so the fixture clears it before and after each test.
 */
#include "platform/OculusLeaderboards.h"

#include <gtest/gtest.h>

#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

class OculusLeaderboardsTest : public ::testing::Test {
protected:
    OculusLeaderboardsTest() { OculusPlatform::ResetRunState(); }
    ~OculusLeaderboardsTest() override { OculusPlatform::ResetRunState(); }

    std::vector<std::int64_t> Scores(const std::string& leaderboard) {
        std::vector<std::int64_t> scores;
        module.GetLeaderboardEntries(leaderboard, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top,
                                     [&scores](const ServicesAnswer<LeaderboardPage>& answer) {
                                         // ASSERT leaves only this callback, so after an error the
                                         // test is marked failed and Scores returns an empty list.
                                         ASSERT_FALSE(answer.IsError()) << answer.GetError().message;
                                         for (const auto& entry : answer.Value().entries) scores.push_back(entry.score);
                                     });
        // The callback writes into a local by reference, so the answer has to arrive in this step,
        // before the function returns.
        world.Step();
        return scores;
    }

    ServicesWorld services;
    ServicesModule& module = services.Services();
    TestWorld& world = services.World();
};

// Finishing the same level twice submits twice; with force-update off the best score stays.
TEST_F(OculusLeaderboardsTest, SubmittingAgainKeepsTheBestScore) {
    OculusPlatform& platform = SpawnPlatform();
    platform.leaderboards->SubmitScore("Level1", 500);
    world.Step();
    platform.leaderboards->SubmitScore("Level1", 300);
    world.Step();
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::WriteLeaderboardEntry), 2);
    EXPECT_EQ(Scores("Level1"), (std::vector<std::int64_t>{500}));
    platform.leaderboards->SubmitScore("Level1", 800);
    world.Step();
    EXPECT_EQ(Scores("Level1"), (std::vector<std::int64_t>{800}));
    EXPECT_TRUE(Scores("Level2").empty());
}

TEST_F(OculusLeaderboardsTest, AnUnknownLeaderboardAnswersAnErrorThatNothingLooksAt) {
    OculusPlatform& platform = SpawnPlatform();
    platform.leaderboards->SubmitScore("Level1", 40);
    platform.leaderboards->SubmitScore("Level0", 70);
    world.Step();
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
    // Spawning the platform made requests 1 and 2 and Level1's score was 3, so the refused one is
    // 4.
    EXPECT_EQ(world.Log().Count("Platform services: WriteLeaderboardEntry \"Level0\" 70 (request 4): error "
                                "(unknown name): no leaderboard is named \"Level0\""),
              1);
    EXPECT_EQ(Scores("Level1"), (std::vector<std::int64_t>{40}));
    world.Step(5);  // and play goes on
    EXPECT_EQ(OculusPlatform::Instance(), &platform);
}

}  // namespace
}  // namespace ballpoint
