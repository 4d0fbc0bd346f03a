/*
 * Makes the levels' input recordings from the scripted solutions and plays the stored ones back to
 * prove they still finish. Both halves take their list from RecordedHere, so a level added to
 * LevelSolutions needs its recording made before the playback test can pass. Generating is skipped
 * unless the environment asks for it. Playback hands the file to a LevelSession as its XR backend,
 * then compares the score from the finish event with what the platform services hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/content/ContentFingerprint.h"
#include "engine/services/ServicesModule.h"
#include "engine/settings/Settings.h"
#include "engine/xr/ReplayBackend.h"
#include "flow/LevelManager.h"
#include "platform/OculusPlatform.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/LevelSolutions.h"
#include "tests/integration/ScriptRecording.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;

// Level1's recording goes on to Level2 with NEXT; Level1ReplayTest makes and plays it.
std::vector<LevelSolution> RecordedHere() {
    std::vector<LevelSolution> solutions;
    for (const LevelSolution& solution : LevelSolutions()) {
        if (solution.scene != "Level1") solutions.push_back(solution);
    }
    return solutions;
}

// Regenerates content/replays/LevelN.input from the scripted solutions (BALLPOINT_WRITE_REPLAY=1):
// each starts in its level and ends a moment after the finish.
TEST(LevelRecordingsTest, GeneratesTheReplaysWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    for (const LevelSolution& solution : RecordedHere()) {
        SCOPED_TRACE(solution.scene);
        // Each recording starts from a reset platform, whatever the level before it in the loop
        // left behind.
        OculusPlatform::ResetRunState();
        RecordControllerPlay(solution.scene, solution.scene, [&solution](LevelSession&, ControllerPlayer& player) {
            PlayLevelSolution(player, solution);
            player.Wait(SECOND / 2);
        });
        // A failed ASSERT inside a called function returns from that function only, so the loop
        // looks for it here and stops before recording the next level.
        if (HasFatalFailure()) return;
    }
}

class ShippedLevelRecording : public ::testing::TestWithParam<std::string> {};

// The lambda is called on the spot and passes on just the scene names: playback needs nothing else
// of a solution, and the name also serves as the test's suffix.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelRecording, ::testing::ValuesIn([] {
                             std::vector<std::string> scenes;
                             for (const LevelSolution& solution : RecordedHere()) scenes.push_back(solution.scene);
                             return scenes;
                         }()),
                         [](const auto& row) { return row.param; });

// The recording starts in its level on this content; played back, it draws, steers the ball home,
// and the finish is stored, scored above nothing, put on the level's leaderboard and unlocks the
// level's achievement.
TEST_P(ShippedLevelRecording, FinishesItsLevelWithAScore) {
    const std::string scene = GetParam();
    const auto content = ContentFingerprint::Of(LevelSession::ContentDir());
    ASSERT_TRUE(content) << content.ErrorMessage();
    auto replay = ReplayBackend::Open(LevelSession::Replay(scene));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    EXPECT_EQ(replay.Value()->Start().scene, scene);
    // An EXPECT, so a recording made on other content is still played and the later checks show
    // whether it finishes.
    EXPECT_EQ(replay.Value()->Start().contentFingerprint, content.Value())
        << "made on other content: make it again with scripts/remake-replays.sh";
    EXPECT_FALSE(replay.Value()->CutShort());
    // Read now, because the replay is moved into the session below.
    const int frames = static_cast<int>(replay.Value()->FrameCount());

    LevelManager::currentLevel.reset();
    OculusPlatform::ResetRunState();
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load(scene));
    // Stays -1 if no finish comes, which fails the score check; the counter catches a second
    // finish.
    int finalScore = -1;
    int finishes = 0;
    Subscription finished = LevelManager::onLevelFinished.Subscribe([&](int score) {
        finalScore = score;
        ++finishes;
    });
    // Runs just as many frames as were recorded, so the finish has to come within them.
    session.World().Step(frames);
    EXPECT_FALSE(session.World().Log().Contains("may not reproduce"));

    EXPECT_EQ(finishes, 1);
    EXPECT_GT(finalScore, 0);
    const LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->levelCompleted);
    EXPECT_EQ(Settings::GetInt(scene), 1) << "the completion is stored";

    // This steps the world two frames past the recording to collect the answers, so the level's
    // own state is checked first.
    const LevelSession::LevelRecord record = session.RecordOf(scene);
    ASSERT_EQ(record.board.size(), 1u);
    EXPECT_EQ(record.board[0].score, finalScore);
    ASSERT_TRUE(record.achievement);
    EXPECT_TRUE(record.achievement->unlocked);
}

}  // namespace
}  // namespace ballpoint
