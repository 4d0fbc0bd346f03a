#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/Ball.h"
#include "flow/BallDrop.h"
#include "flow/FinishPlatform.h"
#include "flow/LevelManager.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/ControllerSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/LevelSolutions.h"

namespace ballpoint {

void PrintTo(const LevelSolution& solution, std::ostream* out) { *out << solution.scene; }

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
// The ball speed knob slid this far goes from the middle of its track to the high end.
constexpr float FULL_SPEED_KNOB = 0.06f;
// Where a player standing at the origin reaches and looks, the course in front of them.
constexpr Vector3 REACH_MIN{-0.35f, 0.6f, 0.35f};
constexpr Vector3 REACH_MAX{0.35f, 1.3f, 1.25f};

// The lowest the ball has been.
class LowestPoint : public Component {
public:
    float lowest = INFINITY;

protected:
    void OnEveryFrame() override { lowest = std::min(lowest, GetTransform().Position().y); }
};

class LevelCourse : public ::testing::TestWithParam<LevelSolution> {};

INSTANTIATE_TEST_SUITE_P(Levels, LevelCourse, ::testing::ValuesIn(LevelSolutions()),
                         [](const auto& row) { return row.param.scene; });

// With no strokes (the blocks a hint asks for put there), START and the solution's steering with
// the lever, the ball at its fastest, send the ball off its start and into the drop, again and
// again: the level is not finished without drawing.
TEST_P(LevelCourse, CannotBeFinishedWithTheLeverAlone) {
    LevelSolution undrawn = GetParam();
    undrawn.strokes.clear();
    undrawn.speedKnob = FULL_SPEED_KNOB;
    ControllerSession played(undrawn.scene);
    ASSERT_TRUE(played.loaded);
    ControllerPlayer& player = played.player;
    SetUpAndDraw(player, undrawn);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const LowestPoint& ball = level->ball->AddComponent<LowestPoint>();

    EXPECT_FALSE(StartAndSteer(player, undrawn, 8 * SECOND));
    EXPECT_TRUE(level->levelStarted) << "START was pushed";
    EXPECT_FALSE(level->levelCompleted);
    EXPECT_LT(ball.lowest, undrawn.route.front().y - 0.2f) << "the lever sent the ball off its start";
}

// Every piece of the course (what the level adds to the kit) is in front of the player within
// reach, clear of the table, and the finish is among them.
TEST_P(LevelCourse, StaysInReachAndOffTheTable) {
    const std::string scene = GetParam().scene;
    LevelManager::currentLevel.reset();
    LevelSession session(std::make_unique<SimulatedBackend>());
    ASSERT_TRUE(session.Load(scene));
    session.World().Step();
    const LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->drawManager && level->drawManager->table);
    Transform& table = *level->drawManager->table;
    const Transform& kit = table.Root();

    Bounds footprint;
    bool first = true;
    for (Collider* collider : FindAll<Collider>()) {
        if (!collider->GetTransform().IsChildOf(table)) continue;
        if (first) footprint = collider->WorldBounds();
        footprint.Encapsulate(collider->WorldBounds());
        first = false;
    }
    ASSERT_FALSE(first) << "the table has no colliders";

    int finishes = 0;
    for (Collider* collider : FindAll<Collider>()) {
        Transform& at = collider->GetTransform();
        if (&at.Root() == &kit || collider->Owner().GetComponent<BallDrop>()) continue;
        const std::string name = at.Root().Owner().Name() + "/" + collider->Owner().Name();
        const Bounds bounds = collider->WorldBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(bounds.Min()[axis], REACH_MIN[axis]) << name << " axis " << axis;
            EXPECT_LE(bounds.Max()[axis], REACH_MAX[axis]) << name << " axis " << axis;
        }
        const bool overTable = bounds.Min().x < footprint.Max().x && bounds.Max().x > footprint.Min().x &&
                               bounds.Min().z < footprint.Max().z && bounds.Max().z > footprint.Min().z;
        EXPECT_FALSE(overTable) << name << " is where the table is";
        if (collider->Owner().GetComponent<FinishPlatform>()) ++finishes;
    }
    EXPECT_EQ(finishes, 1);
}

}  // namespace
}  // namespace ballpoint
