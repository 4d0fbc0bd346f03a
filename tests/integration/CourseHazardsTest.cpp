#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/DrawingSphere.h"
#include "drawing/StaticRubber.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/LevelManager.h"
#include "props/CrackingCube.h"
#include "props/HintCube.h"
#include "props/Rotate.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/LevelSolutions.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;

const LevelSolution& SolutionOf(const std::string& scene) {
    const auto& solutions = LevelSolutions();
    return *std::find_if(solutions.begin(), solutions.end(), [&](const LevelSolution& s) { return s.scene == scene; });
}

// A level as the executable loads it, played with the right controller.
struct PlayedLevel {
    explicit PlayedLevel(const std::string& scene) {
        LevelManager::currentLevel.reset();
        auto backend = std::make_unique<SimulatedBackend>();
        SimulatedBackend& sim = *backend;
        session = std::make_unique<LevelSession>(std::move(backend));
        player = std::make_unique<ControllerPlayer>(*session, ControllerPlayer::OnSimulatedBackend(sim));
        loaded = session->Load(scene);
        if (loaded) player->Wait(SECOND);
        level = LevelManager::Instance();
    }

    std::unique_ptr<LevelSession> session;
    std::unique_ptr<ControllerPlayer> player;
    bool loaded = false;
    LevelManager* level = nullptr;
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

    LevelSolution straight = SolutionOf("Level3");
    straight.strokes = {{{-0.02f, 0.9f, 0.53f}, {-0.18f, 0.935f, 0.76f}}};
    SetUpAndDraw(*t.player, straight);
    t.player->Wait(180 / static_cast<int>(eraser->speed) * SECOND);

    int inReach = 0;
    int beyond = 0;
    for (const DrawingSphere* piece : FindAll<DrawingSphere>()) {
        (Across(piece->GetTransform().Position(), hub) < reach - 0.01f ? inReach : beyond) += 1;
    }
    EXPECT_EQ(inReach, 0);
    EXPECT_GT(beyond, 0) << "the stroke's ends are out of the arm's reach";
}

// Level5's eraser field cuts the long bridge where the cracking stone lies: the solution's strokes
// have no piece left inside it, and the ball crosses the gap on the stone, which starts to crack.
TEST(CourseHazardsTest, Level5sBallCrossesTheErasedGapOnTheCrackingStone) {
    PlayedLevel t("Level5");
    ASSERT_TRUE(t.loaded && t.level);
    const StaticRubber* field = FindFirst<StaticRubber>();
    const CrackingCube* stone = FindFirst<CrackingCube>();
    ASSERT_TRUE(field && stone);
    const Bounds gap = field->Owner().GetComponent<Collider>()->WorldBounds();

    PlayLevelSolution(*t.player, SolutionOf("Level5"));
    EXPECT_TRUE(t.level->levelCompleted);
    EXPECT_TRUE(stone->IsCracking()) << "the ball rolled over the stone";
    for (const DrawingSphere* piece : FindAll<DrawingSphere>()) {
        EXPECT_FALSE(gap.Contains(piece->GetTransform().Position())) << "a piece is left in the eraser field";
    }
}

// Level8's eraser field cuts the bridge on its long leg, where the hint asks for the block: left on
// its stand the ball falls through the gap; carried into the hint, the ball rolls over it home.
TEST(CourseHazardsTest, Level8IsFinishedOnlyWithTheBlockInItsHint) {
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "block carried into the hint" : "block left on its stand");
        PlayedLevel t("Level8");
        ASSERT_TRUE(t.loaded && t.level);
        HintCube* hint = FindFirst<HintCube>();
        ASSERT_TRUE(hint && hint->requiredCube);
        const Transform& block = hint->requiredCube->GetTransform();
        const Vector3 hintAt = hint->GetTransform().Position();
        if (!carried) hint->Owner().SetActive(false);  // a player who pays the hint no heed

        const LevelSolution& solution = SolutionOf("Level8");
        SetUpAndDraw(*t.player, solution);
        EXPECT_EQ(Vector3::Distance(block.Position(), hintAt) < 0.01f, carried);
        EXPECT_EQ(StartAndSteer(*t.player, solution, 12 * SECOND), carried);
        if (carried) {
            EXPECT_FALSE(hint->Owner().ActiveSelf()) << "the hint went when its block came";
        }
    }
}

// Level12's window is shut by a cracking pane: the ball pushed against it waits there until the pane
// has cracked and then goes through to the funnel.
TEST(CourseHazardsTest, Level12sBallGoesThroughTheWindowOnceItsPaneHasCracked) {
    PlayedLevel t("Level12");
    ASSERT_TRUE(t.loaded && t.level);
    const CrackingCube* pane = FindFirst<CrackingCube>();
    ASSERT_NE(pane, nullptr);
    const Collider* glass = pane->Owner().GetComponent<Collider>();
    ASSERT_TRUE(glass && glass->IsEnabled()) << "the window starts shut";

    PlayLevelSolution(*t.player, SolutionOf("Level12"));
    EXPECT_TRUE(t.level->levelCompleted);
    EXPECT_TRUE(pane->IsCracking());
    EXPECT_FALSE(glass->IsEnabled()) << "the ball went through a pane that had cracked";
}

}  // namespace
}  // namespace ballpoint
