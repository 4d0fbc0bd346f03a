/*
 * Records scripted play of the game and replays recordings frame by frame, checking that the
 * levels still run as they did. A replay test opens a recording, hands it to a session as its XR
 * backend, loads the scene the recording starts in and steps the world once for each recorded
 * frame. `LevelManager::currentLevel` is static, so it is reset first, or a level chosen by an
 * earlier test would carry over. Whatever is needed from the recording, such as its frame count,
 * is read before it is moved into the session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawAnimation.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/xr/ReplayBackend.h"
#include "flow/Ball.h"
#include "flow/FinishPlatform.h"
#include "flow/LevelData.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "engine/core/SceneQuery.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/Level1Solution.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Notes the game time of the first contact with the ball.
class BallContactProbe : public Component {
public:
    // Negative until the ball has touched; later contacts leave the first time standing.
    double firstContact = -1;

protected:
    void OnCollisionStart(const Collision& collision) override {
        if (firstContact < 0 && collision.OtherObject() && collision.OtherObject()->GetComponent<Ball>()) {
            firstContact = Engine::Current().Time().gameTime;
        }
    }
};

// `firstScene` and `start` have to agree: with AtBoot the player goes through the menu first,
// which it can only do from the boot scene.
struct ReplayRow {
    const char* replay;
    const char* firstScene;
    Level1Start start;
};

const ReplayRow REPLAYS[] = {{"Level1", "Level1", Level1Start::InLevel1}, {"FromBoot", "Boot", Level1Start::AtBoot}};

// Regenerates content/replays/ from the scripted player (BALLPOINT_WRITE_REPLAY=1).
TEST(Level1ReplayTest, GeneratesTheReplaysWhenAsked) {
    // An ordinary test run stops here, so it never overwrites the recordings that the other tests
    // replay.
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    for (const ReplayRow& row : REPLAYS) {
        RecordControllerPlay(
            row.replay, row.firstScene,
            [&row](LevelSession& session, ControllerPlayer& player) { PlayLevel1(session, player, row.start); }, "Level2");
    }
}

// Each shipped recording says where it starts and what content it was made on, and replayed from
// there it meets no mismatch and an input subsystem at every load.
TEST(Level1ReplayTest, TheShippedRecordingsStartWhereTheyWereMadeOnThisContent) {
    const auto content = ContentFingerprint::Of(LevelSession::ContentDir());
    ASSERT_TRUE(content) << content.ErrorMessage();
    const struct {
        const char* replay;
        const char* firstScene;
    } shipped[] = {{"Level1", "Level1"}, {"FromBoot", "Boot"}, {"FreemodeGrab", "Freemode"},
                   {"DesktopFromBoot", "Boot"}, {"Tutorial", "Level0"}, {"TrackedLevel1", "Level1"},
                   {"MenuTour", "Boot"}};
    for (const auto& row : shipped) {
        // Inside the loop, because each replay may leave its own level behind for the next row.
        LevelManager::currentLevel.reset();
        auto replay = ReplayBackend::Open(LevelSession::Replay(row.replay));
        ASSERT_TRUE(replay) << replay.ErrorMessage();
        EXPECT_EQ(replay.Value()->Start().scene, row.firstScene) << row.replay;
        EXPECT_EQ(replay.Value()->Start().contentFingerprint, content.Value())
            << row.replay << " was made on other content: make it again with scripts/remake-replays.sh";
        EXPECT_FALSE(replay.Value()->CutShort()) << row.replay;
        const std::size_t frames = replay.Value()->FrameCount();
        const std::string scene = replay.Value()->Start().scene;
        LevelSession session(std::move(replay).Value());
        ASSERT_TRUE(session.Load(scene));
        session.World().Step(static_cast<int>(frames));
        // The session runs on after a mismatch or a missing input subsystem; the log is where this
        // test finds out about either.
        EXPECT_FALSE(session.World().Log().Contains("may not reproduce")) << row.replay;
        EXPECT_FALSE(session.World().Log().Contains("No subsystems detected")) << row.replay;
    }
}

// The replays from the boot scene: boot logo, menu, Level1 solved, on to Level2. One was scripted as a
// headset; the other was made with mouse and keys through the desktop emulator (DesktopReplayTest).
class FromBootReplay : public ::testing::TestWithParam<const char*> {};

// The recording's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Recordings, FromBootReplay, ::testing::Values("FromBoot", "DesktopFromBoot"),
                         [](const auto& row) { return std::string(row.param); });

TEST_P(FromBootReplay, GoesThroughTheMenuToTheNextLevel) {
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay(GetParam()));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Boot"));
    // Remembered across frames, since the replay runs on into Level2, whose own manager would not
    // show that Level1 was completed.
    bool completed = false;
    for (int frame = 0; frame < frames; ++frame) {
        session.World().Step();
        // The manager is asked for again in every frame because the scenes change under the loop,
        // and it is null where there is no level.
        if (const LevelManager* level = LevelManager::Instance(); level && level->levelCompleted) completed = true;
    }
    std::vector<std::string> names;
    for (const auto& load : session.Loads()) names.push_back(load.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Boot", "Menu", "Level1", "Level2"}));
    EXPECT_TRUE(completed);
    // The stored result is still there after Level1 has been left.
    EXPECT_EQ(Settings::GetInt("Level1"), 1);
}

// What the replay showed, gathered while Level1 is loaded and compared once the loop is over. A
// field that starts at -1 has not happened yet; the loop tests for that to take each value only
// once.
struct Level1Play {
    double startPressed = -1;  // game time of START's down event
    double ballFreed = -1;     // first frame the ball is not kinematic
    double finished = -1;      // first frame levelCompleted is set
    double nextRequested = -1;
    // Copied from the probe at the finish, as the probe goes away with the scene.
    double contact = -1;
    int pieces = 0;
    float paintSpent = 0;
    float paintAtFinish = 0;
    // Worked out again from each piece's line, to compare with what the pieces say they cost.
    float expectedPaintSpent = 0;
    float ballSpeed = 0;
    int finalScore = 0;
    bool storedCompleted = false;
    int scoreMidway = -1;
    float paintMidway = -1;
    int scoreAfterCount = -1;
    float paintAfterCount = -1;
    float initialPaint = 0;
};

TEST(Level1ReplayTest, PlaysFromTheFirstStrokeToTheNextLevel) {
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay("Level1"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Level1"));
    TestWorld& world = session.World();

    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // Turns false when the level is unloaded. The plain pointers taken below belong to the same
    // scene, so they may be used only as long as this holds.
    const Ref<LevelManager> levelRef(level);
    DrawAndGrabManager* drawing = level->drawManager.Get();
    ASSERT_NE(drawing, nullptr);
    RigidBody* ball = level->ball->GetComponent<RigidBody>();
    LevelFinishPanel* panel = level->finishPanel.Get();
    ASSERT_NE(panel, nullptr);
    FinishPlatform* platform = FindFirst<FinishPlatform>();
    ASSERT_NE(platform, nullptr);
    // Sits on the finish platform, so the delay from contact to completion can be measured from
    // outside the platform's own code.
    BallContactProbe& probe = platform->Owner().AddComponent<BallContactProbe>();

    const DrawAnimation* hint = FindFirst<DrawAnimation>();
    ASSERT_NE(hint, nullptr) << "the level shows how to draw";
    // The hint may be destroyed during play, so it is held by a reference that can be tested.
    const Ref<SceneObject> hintObject(&hint->Owner());
    bool hintShownAtStart = hintObject->ActiveInHierarchy();
    bool hintGoneWhenReleased = false;

    Level1Play play;
    play.initialPaint = level->paintingCapacity;
    const auto now = [&] { return world.GameTime(); };
    level->startLevelBtn->onButtonDown.AddListener([&] { play.startPressed = now(); });
    panel->nextLevelButton->onButtonUp.AddListener([&] { play.nextRequested = now(); });

    for (int frame = 0; frame < frames && levelRef; ++frame) {
        world.Step();
        // The step itself may have replaced Level1, in which case everything read below is gone.
        if (!levelRef) break;
        // The ball is kinematic until START frees it, so the first frame without that marks the
        // start of the run.
        if (play.ballFreed < 0 && !ball->IsKinematic()) {
            play.ballFreed = now();
            hintGoneWhenReleased = hintObject && !hintObject->ActiveInHierarchy();
            // Drawing is over once the ball runs: count what it made.
            for (DrawingSphere* piece : FindAll<DrawingSphere>()) {
                ++play.pieces;
                play.paintSpent += piece->paintUsage;
                // The line is on the piece's parent, not on the piece; its first two points give
                // the length that is charged.
                const LineRenderer* line = piece->GetTransform().Parent()->Owner().GetComponent<LineRenderer>();
                const auto& points = line->Positions();
                play.expectedPaintSpent +=
                    DrawAndGrabManager::CountPaintUsage(line->startWidth, Vector3::Distance(points[0], points[1]));
            }
        }
        // This comes before the paint is noted further down. In the finishing frame
        // `paintAtFinish` therefore still holds the value from the frame before, untouched by the
        // draining that goes with the count, and the score is worked out from that.
        if (play.finished < 0 && level->levelCompleted) {
            play.finished = now();
            play.contact = probe.firstContact;
            play.storedCompleted = Settings::GetInt("Level1") == 1;
            play.ballSpeed = level->GetBall()->ballSpeed;
            // Paint below 1 counts as 1: with none left and a speed of 1.5 the score is floor(1 ×
            // 1.5 × 10) = 15.
            play.finalScore = LevelManager::ComputeScore(play.paintAtFinish, play.ballSpeed);
        }
        if (play.finished < 0) play.paintAtFinish = level->paintingCapacity;
        if (play.finished >= 0 && play.scoreMidway < 0 && now() >= play.finished + LevelFinishPanel::COUNT_SECONDS / 2) {
            play.scoreMidway = panel->localScore;
            play.paintMidway = level->paintingCapacity;
        }
        // The extra 0.05 s, three to four frames at 72 a second, lets the count reach its last
        // value before it is read.
        if (play.finished >= 0 && play.scoreAfterCount < 0 &&
            now() >= play.finished + LevelFinishPanel::COUNT_SECONDS + 0.05) {
            play.scoreAfterCount = panel->localScore;
            play.paintAfterCount = level->paintingCapacity;
        }
    }
    // The level's objects may be gone by now, so the checks below use only `play`, the hint flags
    // and the session's list of loads.
    world.Step(2);

    // The hint how to draw is there until something is drawn.
    EXPECT_TRUE(hintShownAtStart);
    EXPECT_TRUE(hintGoneWhenReleased);
    // Drawing: three strokes, every piece charged width × 50 × 50 × length.
    EXPECT_GT(play.pieces, 3 * 5);
    EXPECT_NEAR(play.paintSpent, play.expectedPaintSpent, 1e-3f);
    EXPECT_GT(play.ballFreed, 0);
    // The level's paint drops by just what the pieces cost, so nothing else used any before the
    // finish.
    EXPECT_NEAR(play.initialPaint - play.paintAtFinish, play.paintSpent, 1e-3f);
    // START: the ball is made physical when its down event comes.
    EXPECT_GT(play.startPressed, 0);
    // The loop sees the freed ball only after a step, so one frame of lag is allowed for.
    EXPECT_NEAR(play.ballFreed, play.startPressed, 1.5 * LevelSession::FRAME_TIME);
    // Finish: half a second after the platform contact.
    ASSERT_GT(play.finished, 0) << "the ball never finished";
    EXPECT_NEAR(play.finished - play.contact, FinishPlatform::CHECK_DELAY, 2.0 * LevelSession::FRAME_TIME);
    EXPECT_TRUE(play.storedCompleted);
    // Score: floor(max(paint, 1) × speed × 10), counted up over five seconds while the paint drains.
    EXPECT_EQ(play.finalScore, static_cast<int>(std::floor(std::max(play.paintAtFinish, 1.0f) * play.ballSpeed * 10)));
    EXPECT_GT(play.finalScore, 0);
    EXPECT_GT(play.scoreMidway, 0);
    // Strictly between zero and the final score, which shows a gradual count and not a jump at
    // either end.
    EXPECT_LT(play.scoreMidway, play.finalScore);
    EXPECT_GT(play.paintMidway, 0);
    EXPECT_LT(play.paintMidway, play.paintAtFinish);
    EXPECT_EQ(play.scoreAfterCount, play.finalScore);
    EXPECT_FLOAT_EQ(play.paintAfterCount, 0);
    // Next level (the panel acts on the button coming up): "Level2" loads one second after.
    ASSERT_GT(play.nextRequested, 0);
    ASSERT_FALSE(session.Loads().empty());
    EXPECT_EQ(session.Loads().back().name, "Level2");
    EXPECT_NEAR(session.Loads().back().gameTime - play.nextRequested, 1.0, 2.0 * LevelSession::FRAME_TIME);
}

}  // namespace
}  // namespace ballpoint
