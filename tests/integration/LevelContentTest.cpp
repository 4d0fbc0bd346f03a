#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/content/ContentCheck.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/Ball.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "tests/integration/LevelSession.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

std::string Errors(const LogCapture& log) {
    std::string errors;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) errors += line.text + "\n";
    }
    return errors;
}

TEST(LevelContentTest, EveryContentFileChecksClean) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(LevelSession::ContentDir(), out), 0) << out.str();
}

struct SceneRow {
    const char* scene;
    const char* levelScene;  // the catalogue entry its LevelManager plays; null without one
    int level;
};

class LevelContentScenes : public ::testing::TestWithParam<SceneRow> {};

TEST_P(LevelContentScenes, LoadsWithItsLevel) {
    const SceneRow row = GetParam();
    LevelManager::currentLevel.reset();
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load(row.scene)) << Errors(session.World().Log());
    session.World().Step(3);
    EXPECT_EQ(Errors(session.World().Log()), "");
    ASSERT_NE(LevelDataHolder::Instance(), nullptr);
    EXPECT_EQ(LevelDataHolder::Instance()->allLevelData.size(), 3u);
    LevelManager* level = LevelManager::Instance();
    if (!row.levelScene) {
        EXPECT_EQ(level, nullptr);
        return;
    }
    ASSERT_NE(level, nullptr);
    ASSERT_NE(LevelManager::currentLevel, nullptr);
    EXPECT_EQ(LevelManager::currentLevel->sceneName, row.levelScene);
    EXPECT_EQ(LevelManager::currentLevel->level, row.level);
    EXPECT_FLOAT_EQ(level->paintingCapacity, LevelManager::currentLevel->initialPaintingCapacity);
    RigidBody* ball = level->ball ? level->ball->GetComponent<RigidBody>() : nullptr;
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsKinematic()) << "the ball waits for START";
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelContentScenes,
                         ::testing::Values(SceneRow{"Boot", nullptr, 0}, SceneRow{"Menu", nullptr, 0},
                                           SceneRow{"Level0", "Level0", 0}, SceneRow{"Level1", "Level1", 1},
                                           SceneRow{"Level2", "Level2", 2}, SceneRow{"Freemode", "Freemode", 0}),
                         [](const ::testing::TestParamInfo<SceneRow>& row) { return std::string(row.param.scene); });

// The boot scene's logo brings up the menu by itself, after six seconds and not before.
TEST(LevelContentTest, BootLetsTheMenuInAfterSixSeconds) {
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load("Boot"));
    session.World().StepSeconds(10);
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
    level->startLevelBtn->Press();
    session.World().StepSeconds(1.0);
    ASSERT_TRUE(level->levelStarted);
    const Transform& ball = level->ball->GetTransform();
    const Vector3 start = ball.Position();
    float furthest = start.z;
    for (int push = 0; push < 4; ++push) {
        level->GetBall()->OnJoystickChange({0, 0.5f + 0.01f * static_cast<float>(push)});
        for (int frame = 0; frame < 108; ++frame) {
            session.World().Step();
            furthest = std::max(furthest, ball.Position().z);
        }
    }
    EXPECT_GT(furthest, start.z + 0.1f) << "the pushes send the ball towards the finish";
    EXPECT_FALSE(level->levelCompleted);
}

INSTANTIATE_TEST_SUITE_P(Levels, UndrawnCourse, ::testing::Values("Level0", "Level1", "Level2"));

}  // namespace
}  // namespace ballpoint
