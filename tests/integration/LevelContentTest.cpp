/*
 * Loads the game's real content into a LevelSession with simulated input and checks what comes up
 * before a player draws anything. A parameterised test walks the scenes and compares the running
 * LevelManager with its catalogue entry. Others check the catalogue against the build list and the
 * service definitions, the input order on the first frame, the timed step from Boot to Menu, and
 * courses played without strokes. LevelManager::currentLevel is static and outlives a session, so
 * tests that inspect or play a level clear it before they load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/content/ContentCheck.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/ServicesDefinitions.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/Ball.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"
#include "tests/integration/LevelSession.h"
#include "tests/support/game/FingertipHand.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Joins the error lines of a log, one per line, and gives an empty string when there are none.
// Comparing the result with an empty string therefore fails with the messages themselves in the
// output.
std::string Errors(const LogCapture& log) {
    std::string errors;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) errors += line.text + "\n";
    }
    return errors;
}

// The check reports through its return value, 0 for success, and writes its text into a stream
// that is shown only when the expectation fails.
TEST(LevelContentTest, EveryContentFileChecksClean) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(LevelSession::ContentDir(), out), 0) << out.str();
}

// With levelScene null the test returns before it compares level, so the 0 in the Boot and Menu
// rows is a filler, while the 0 of Level0 and Freemode is checked.
struct SceneRow {
    const char* scene;
    const char* levelScene;  // the catalogue entry its LevelManager plays; null without one
    int level;
};

class LevelContentScenes : public ::testing::TestWithParam<SceneRow> {};

TEST_P(LevelContentScenes, LoadsWithItsLevel) {
    const SceneRow row = GetParam();
    // Cleared so that the non-null check further down proves this load set the level, not a test
    // that ran earlier in the same process.
    LevelManager::currentLevel.reset();
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load(row.scene)) << Errors(session.World().Log());
    // Errors logged during the load and in these first three frames both count in the check below.
    session.World().Step(3);
    EXPECT_EQ(Errors(session.World().Log()), "");
    ASSERT_NE(LevelDataHolder::Instance(), nullptr);
    EXPECT_EQ(LevelDataHolder::Instance()->allLevelData.size(), 13u) << "the tutorial and twelve levels";
    LevelManager* level = LevelManager::Instance();
    // Boot and Menu must come up without a LevelManager, and nothing after this block applies to
    // them.
    if (!row.levelScene) {
        EXPECT_EQ(level, nullptr);
        return;
    }
    ASSERT_NE(level, nullptr);
    ASSERT_NE(LevelManager::currentLevel, nullptr);
    EXPECT_EQ(LevelManager::currentLevel->sceneName, row.levelScene);
    EXPECT_EQ(LevelManager::currentLevel->level, row.level);
    EXPECT_FLOAT_EQ(level->paintingCapacity, LevelManager::currentLevel->initialPaintingCapacity);
    // A missing ball ends in a failed assertion here rather than in a null dereference.
    RigidBody* ball = level->ball ? level->ball->GetComponent<RigidBody>() : nullptr;
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsKinematic()) << "the ball waits for START";
    // The stored start is compared with the local position, so it is relative to the ball's
    // parent; a world position would match only under a parent that is itself unmoved.
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform().LocalPosition(), LevelManager::currentLevel->startingBallPosition))
        << "a reset puts the ball back where the level starts it";
}

// Entry n of the catalogue is "Level" n, in the build list, with its achievement and leaderboard
// defined for the platform services.
TEST(LevelContentTest, TheCatalogueHoldsTheTutorialAndTwelveLevelsEachWithItsAchievementAndLeaderboard) {
    LevelManager::currentLevel.reset();
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load("Menu"));
    const LevelDataHolder* catalogue = LevelDataHolder::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->GetNumberOfLevels(), 12);
    const auto services = ServicesDefinitions::LoadFile(LevelSession::ContentDir() / "platform" / "services.json");
    ASSERT_TRUE(services) << services.ErrorMessage();
    const std::vector<std::string>& build = session.World().GetEngine().Scenes().BuildList();
    // GetNumberOfLevels leaves the tutorial out, so the loop includes its upper end: 12 gives
    // entries 0 to 12, thirteen in all.
    for (int n = 0; n <= catalogue->GetNumberOfLevels(); ++n) {
        const std::shared_ptr<LevelData> data = catalogue->GetLevelData(n);
        ASSERT_NE(data, nullptr) << n;
        EXPECT_EQ(data->sceneName, "Level" + std::to_string(n));
        EXPECT_EQ(data->level, n);
        EXPECT_NE(std::find(build.begin(), build.end(), data->sceneName), build.end()) << data->sceneName;
        // The tutorial, entry 0, is held only to its name, its number and its place in the build
        // list.
        if (n == 0) continue;
        EXPECT_TRUE(data->hasAchievement && data->hasLeaderboard) << data->sceneName;
        // The scene name doubles as the key of the achievement and of the leaderboard, so renaming
        // a scene means renaming both in services.json.
        EXPECT_NE(services.Value().FindAchievement(data->sceneName), nullptr) << data->sceneName;
        EXPECT_TRUE(services.Value().HasLeaderboard(data->sceneName)) << data->sceneName;
    }
}

// The scene name becomes the test's suffix, as in LoadsWithItsLevel/Level3, so it has to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BuildList, LevelContentScenes,
                         ::testing::Values(SceneRow{"Boot", nullptr, 0}, SceneRow{"Menu", nullptr, 0},
                                           SceneRow{"Level0", "Level0", 0}, SceneRow{"Level1", "Level1", 1},
                                           SceneRow{"Level2", "Level2", 2}, SceneRow{"Level3", "Level3", 3},
                                           SceneRow{"Level4", "Level4", 4}, SceneRow{"Level5", "Level5", 5},
                                           SceneRow{"Level6", "Level6", 6}, SceneRow{"Level7", "Level7", 7},
                                           SceneRow{"Level8", "Level8", 8}, SceneRow{"Level9", "Level9", 9},
                                           SceneRow{"Level10", "Level10", 10}, SceneRow{"Level11", "Level11", 11},
                                           SceneRow{"Level12", "Level12", 12}, SceneRow{"Freemode", "Freemode", 0}),
                         [](const ::testing::TestParamInfo<SceneRow>& row) { return std::string(row.param.scene); });

// The boot scene's logo brings up the menu by itself, after six seconds and not before.
// The rig carries the input bridge, which runs before every reader, so the scene's first frame
// already reads that frame's controllers.
TEST(LevelContentTest, TheRigsInputBridgeReadsTheFirstFrameBeforeAnyoneElse) {
    auto backend = std::make_unique<SimulatedBackend>();
    // Taken because the pointer itself is moved into the session below. The trigger is set before
    // that, so it is already down when the first frame runs.
    SimulatedBackend& simulated = *backend;
    const std::uint32_t right =
        simulated.AddController(Handedness::Right, "Oculus Touch Controller - Right", "Oculus");
    simulated.Device(right).Set(XRUsage::Trigger, 1.0f);
    LevelManager::currentLevel.reset();
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load("Level1")) << Errors(session.World().Log());
    InputBridge* bridge = InputBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->Owner().Name(), "PlayerRig") << "authored in the rig, not created on demand";

    // No trigger reading is negative, so a -1 in the failure output means the event never fired.
    float triggerSeenByLaterReaders = -1;
    Subscription reader = InputBridge::OnInputsUpdated.Subscribe([&] { triggerSeenByLaterReaders = bridge->RightTrigger; });
    // One step only: a trigger that stays held has its press edge in a single frame, so a second
    // step would lose it.
    session.World().Step();
    EXPECT_FLOAT_EQ(triggerSeenByLaterReaders, 1.0f);
    EXPECT_TRUE(bridge->RightTriggerDown) << "the press edge is in the first frame";
}

TEST(LevelContentTest, BootLetsTheMenuInAfterSixSeconds) {
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load("Boot"));
    session.World().StepSeconds(10);
    // Loads()[0] is Boot itself and [1] the menu, so a count of exactly two also rules out a
    // further load within the ten seconds.
    ASSERT_EQ(session.Loads().size(), 2u) << Errors(session.World().Log());
    EXPECT_EQ(session.Loads()[1].name, "Menu");
    EXPECT_GE(session.Loads()[1].gameTime, 6.0);
}

// Without a drawing the ball has no way over the gap: START drops it and it keeps coming back.
class UndrawnCourse : public ::testing::TestWithParam<const char*> {};

TEST_P(UndrawnCourse, CannotBeFinished) {
    LevelManager::currentLevel.reset();
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load(GetParam()));
    session.World().Step(2);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    FingertipHand finger(session.World(), *PlayerVR::Instance(), ControllerHand::Right);
    ASSERT_TRUE(finger.Press(*level->startLevelBtn));
    session.World().StepSeconds(0.5);
    ASSERT_TRUE(level->levelStarted);
    const Transform& ball = level->ball->GetTransform();
    const Vector3 start = ball.Position();
    // The maximum is kept because the ball falls and returns to its start; its position at the end
    // would not show that it had moved.
    float furthest = start.z;
    // Four pushes of 108 frames, 1.5 s each at 72 frames a second, give the ball 6 s in all, with
    // the stick at 0.50, 0.51, 0.52 and 0.53.
    for (int push = 0; push < 4; ++push) {
        level->GetBall()->OnJoystickChange({0, 0.5f + 0.01f * static_cast<float>(push)});
        for (int frame = 0; frame < 108; ++frame) {
            session.World().Step();
            furthest = std::max(furthest, ball.Position().z);
        }
    }
    // Guards against passing for the wrong reason: a ball that never left its start would not
    // finish either.
    EXPECT_GT(furthest, start.z + 0.1f) << "the pushes send the ball towards the finish";
    EXPECT_FALSE(level->levelCompleted);
}

INSTANTIATE_TEST_SUITE_P(Levels, UndrawnCourse, ::testing::Values("Level0", "Level1", "Level2"));

}  // namespace
}  // namespace ballpoint
