#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/BoardObjects.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

// Plays what the game asks of the services, from components during frames: a level finished
// (unlock and score), free-mode paint, a counter, and the menu board opened twice.
class PlaySession : public Component {
public:
    Ref<LeaderboardData> board;
    int framesRun = 0;

protected:
    void OnEveryFrame() override {
        ++framesRun;
        OculusPlatform* platform = OculusPlatform::Instance();
        if (framesRun == 2) {
            platform->achievements->UnlockAchievement("Level1");
            platform->leaderboards->SubmitScore("Level1", 2750);
        }
        if (framesRun == 3) platform->achievements->UnlockAchievement("FreemodePaint");
        if (framesRun == 4) platform->achievements->IncrementAchievement("Steps", 2);
        if (framesRun == 5 || framesRun == 30) board->SetLeaderboards("Level1");
    }
};

struct PlayCase {
    const char* name;
    ServicesFailureMode mode;
    bool boardFilled;
};

class ServicesFailurePlay : public ::testing::TestWithParam<PlayCase> {};

// Each failure mode from start-up on: the game runs every frame as usual, nothing reports an
// error, and the board is filled or left empty.
TEST_P(ServicesFailurePlay, TheGamePlaysOnUnchanged) {
    const PlayCase& row = GetParam();
    OculusPlatform::ResetRunState();
    ServicesOptions options = ServicesWorld::NoDelay();
    options.answerDelay = 0.2;
    options.slowDelay = 4.0;
    options.unreachableDelay = 3.0;
    options.failureMode = row.mode;
    {
        ServicesWorld services(options);
        TestWorld& world = services.World();
        OculusPlatform& platform = SpawnPlatform();
        auto& session = world.SpawnWith<PlaySession>("Session");
        session.board = &SpawnBoard();

        world.StepSeconds(10.0);
        EXPECT_EQ(session.framesRun, 100);
        EXPECT_TRUE(OculusPlatform::Initialized());
        EXPECT_EQ(OculusPlatform::Instance(), &platform);
        EXPECT_EQ(services.Services().PendingAnswerCount(), 0u);
        for (const LogLine& line : world.Log().Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        EXPECT_EQ(RowsOf(*session.board), row.boardFilled ? Padded({{"Ada", "2750"}}) : Padded({}));
        EXPECT_EQ(OculusPlatform::userID.empty(), !row.boardFilled);
    }
    OculusPlatform::ResetRunState();
}

INSTANTIATE_TEST_SUITE_P(Modes, ServicesFailurePlay,
                         ::testing::Values(PlayCase{"None", ServicesFailureMode::None, true},
                                           PlayCase{"Unreachable", ServicesFailureMode::Unreachable, false},
                                           PlayCase{"Slow", ServicesFailureMode::Slow, true},
                                           PlayCase{"Failing", ServicesFailureMode::Failing, false}),
                         [](const ::testing::TestParamInfo<PlayCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ballpoint
