#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "drawing/DrawingSphere.h"
#include "drawing/StaticRubber.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "flow/LevelManager.h"
#include "props/CrackingCube.h"
#include "props/HintCube.h"
#include "props/Rotate.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/ControllerSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/LevelSolutions.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;

// A level as the executable loads it, played with the right controller.
struct PlayedLevel : ControllerSession {
    explicit PlayedLevel(const std::string& scene) : ControllerSession(scene), level(LevelManager::Instance()) {}
    LevelManager* level;
};

float Across(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Level3's eraser turns over the straight way to the finish: a stroke drawn straight there loses
// every piece within the arm's reach within half a turn, and keeps those beyond it.
TEST(CourseHazardsTest, Level3sTurningEraserTakesAwayAStrokeDrawnAcrossItsCircle) {
    PlayedLevel t("Level3");
    ASSERT_TRUE(t.loaded && t.level);
    const Rotate* eraser = FindFirst<Rotate>();
    ASSERT_NE(eraser, nullptr);
    const Collider* arm = eraser->Owner().GetComponentInChildren<StaticRubber>()->Owner().GetComponent<Collider>();
    ASSERT_NE(arm, nullptr);
    const Vector3 hub = eraser->GetTransform().Position();
    const float reach = arm->GetTransform().LossyScale().x / 2;

    LevelSolution straight = LevelSolutionOf("Level3");
    straight.strokes = {{{-0.02f, 0.9f, 0.53f}, {-0.18f, 0.935f, 0.76f}}};
    SetUpAndDraw(t.player, straight);
    t.player.Wait(180 / static_cast<int>(eraser->speed) * SECOND);

    int inReach = 0;
    int beyond = 0;
    for (const DrawingSphere* piece : FindAll<DrawingSphere>()) {
        (Across(piece->GetTransform().Position(), hub) < reach - 0.01f ? inReach : beyond) += 1;
    }
    EXPECT_EQ(inReach, 0);
    EXPECT_GT(beyond, 0) << "the stroke's ends are out of the arm's reach";
}

// A level with a cracking cube on the ball's way, and whether the ball can only pass once it has
// given way (a pane or a lid shutting the way, rather than a stone to roll over).
struct CrackingCubeCase {
    std::string scene;
    bool shutsTheWay;
};

void PrintTo(const CrackingCubeCase& row, std::ostream* out) { *out << row.scene; }

class CrackingCubeLevel : public ::testing::TestWithParam<CrackingCubeCase> {};

INSTANTIATE_TEST_SUITE_P(Levels, CrackingCubeLevel,
                         ::testing::Values(CrackingCubeCase{"Level5", false}, CrackingCubeCase{"Level6", true},
                                           CrackingCubeCase{"Level7", false}, CrackingCubeCase{"Level12", true}),
                         [](const auto& row) { return row.param.scene; });

// Played by its solution, the ball goes over (or, once cracked, through) the cracking cube and
// finishes; no piece of the solution's strokes is left in an eraser field.
TEST_P(CrackingCubeLevel, TheSolutionGoesByWayOfTheCrackingCube) {
    PlayedLevel t(GetParam().scene);
    ASSERT_TRUE(t.loaded && t.level);
    const CrackingCube* cube = FindFirst<CrackingCube>();
    ASSERT_NE(cube, nullptr);
    const Collider* solid = cube->Owner().GetComponent<Collider>();
    ASSERT_TRUE(solid && solid->IsEnabled());

    PlayLevelSolution(t.player, LevelSolutionOf(GetParam().scene));
    EXPECT_TRUE(t.level->levelCompleted);
    EXPECT_TRUE(cube->IsCracking()) << "the ball touched the cube";
    if (GetParam().shutsTheWay) {
        EXPECT_FALSE(solid->IsEnabled()) << "the ball went through before the cube had cracked";
    }
    for (const StaticRubber* field : FindAll<StaticRubber>()) {
        const Bounds bounds = field->Owner().GetComponent<Collider>()->WorldBounds();
        for (const DrawingSphere* piece : FindAll<DrawingSphere>()) {
            EXPECT_FALSE(bounds.Contains(piece->GetTransform().Position())) << "a piece is left in an eraser field";
        }
    }
}

class HintedBlockLevel : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(Levels, HintedBlockLevel, ::testing::Values("Level8", "Level9"),
                         [](const auto& row) { return row.param; });

// An eraser field cuts the bridge where the hint asks for the block: left on its stand, the ball
// falls through the gap; carried into the hint, the ball rolls over it home.
TEST_P(HintedBlockLevel, IsFinishedOnlyWithTheBlockInItsHint) {
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "block carried into the hint" : "block left on its stand");
        PlayedLevel t(GetParam());
        ASSERT_TRUE(t.loaded && t.level);
        HintCube* hint = FindFirst<HintCube>();
        ASSERT_TRUE(hint && hint->requiredCube);
        const Transform& block = hint->requiredCube->GetTransform();
        const Vector3 hintAt = hint->GetTransform().Position();
        if (!carried) hint->Owner().SetActive(false);  // a player who pays the hint no heed

        const LevelSolution& solution = LevelSolutionOf(GetParam());
        SetUpAndDraw(t.player, solution);
        EXPECT_EQ(Vector3::Distance(block.Position(), hintAt) < 0.01f, carried);
        EXPECT_EQ(StartAndSteer(t.player, solution, 12 * SECOND), carried);
        if (carried) {
            EXPECT_FALSE(hint->Owner().ActiveSelf()) << "the hint went when its block came";
        }
    }
}

}  // namespace
}  // namespace ballpoint
