/*
 * Plays the ball's part of a level on a table loaded by FlowGame: falling off, joystick pushes,
 * the drop zone, the finish platform and the result panel. Landing on the platform starts a
 * delayed check, and if the ball is within the area when it runs, the level is completed.
 * Finishing then opens the panel, which turns leftover paint into score before offering its
 * buttons. The tests place objects by hand and step simulated time, so their waits are chosen to
 * fall on either side of a delay.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextLabel.h"
#include "flow/Ball.h"
#include "flow/BallDrop.h"
#include "flow/FinishPlatform.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "interaction/JoystickControl.h"
#include "props/CrackingCube.h"
#include "tests/flow/FlowGame.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Counts FinishLevel calls through the completion flag being raised again.
int FinishCount(LevelManager& level, int& finishes) {
    // Lowering the flag lets a later finish raise it again. Completions are counted only when this
    // is called, so two between calls would count as one.
    if (level.levelCompleted) {
        ++finishes;
        level.levelCompleted = false;
    }
    return finishes;
}

TEST(BallTest, FallCheckResetsOnlyStrictlyBelowTheLine) {
    struct Case {
        float height;
        bool reset;
    };
    // The heights close in on the line: -0.53 must stay and -0.54 must reset, so the limit lies
    // between them, with -0.53 itself still allowed.
    const Case cases[] = {{-0.53f, false}, {-0.54f, true}, {-0.52f, false}, {-3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        FlowGame game;
        game.Load("Level1");
        LevelTable& t = game.Table();
        CrackingCube& cube = CrackedCube();
        t.ballObject->GetTransform().SetPosition({0.7f, c.height, 0});
        game.Step();
        const float y = t.ballObject->GetTransform().Position().y;
        if (c.reset) {
            // After a reset the ball is back near its starting height of 0.2, not merely above the
            // line.
            EXPECT_NEAR(y, 0.2f, 0.01f);
        } else {
            EXPECT_NEAR(y, c.height, 1e-4f);
        }
        EXPECT_FALSE(Restored(cube)) << "the fall check does not restore cubes";
    }
}

// Each change of the vector gives one push, so holding the stick still adds nothing. In the
// "changed" case the pushes are (0.5, 0) and (0.5, 0.1): x adds up to two units, and z to 0.1 /
// 0.5 = 0.2 of a unit.
TEST(BallTest, JoystickPushesOnlyWhenItsVectorChanges) {
    struct Case {
        const char* name;
        std::vector<Vector2> vectors;  // one per frame
        float expectedVelocityX;       // in units of one push
        float expectedVelocityZ;
    };
    const Case cases[] = {
        {"held still", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, 1, 0},
        {"changed", {{0.5f, 0}, {0.5f, 0.1f}}, 2, 0.2f},
        {"within a millionth", {{0.5f, 0}, {0.5000001f, 0}}, 1, 0},
        {"back to zero", {{0.5f, 0}, {0, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game;
        game.Load("Level1");
        LevelTable& t = game.Table();
        // Without gravity the ball does not fall during the test, and it must not be kinematic or
        // forces would not move it.
        t.ballBody->SetUseGravity(false);
        t.ballBody->SetKinematic(false);
        t.ball->ballSpeed = 1;
        // The stick's own reading would come in between: the vectors are raised as it raises them.
        t.joystick->SetEnabled(false);
        for (const Vector2& vector : c.vectors) {
            t.joystick->OnJoystickChange(vector);
            game.Step();
        }
        game.Step();  // a force acts in the physics step of the next frame
        // One push: force 0.5 for one step on the unit mass.
        const float push = 0.5f * FlowGame::FRAME;
        const Vector3 velocity = t.ballBody->Velocity();
        EXPECT_NEAR(velocity.x, c.expectedVelocityX * push, push * 0.05f);
        // The tolerance is a twentieth of a push, so a single extra or missing push fails the
        // case.
        EXPECT_NEAR(velocity.z, c.expectedVelocityZ * push, push * 0.05f);
    }
}

// Runs the same fall with the ball and with a crate. Both enter the zone, but only the ball may
// restore the cracked cube and be sent back to its start.
TEST(BallTest, DropZoneRestoresCubesAndResetsOnlyForTheBall) {
    struct Case {
        const char* name;
        bool isBall;
    };
    for (const Case& c : {Case{"ball", true}, Case{"crate", false}}) {
        SCOPED_TRACE(c.name);
        FlowGame game;
        game.Load("Level1");
        LevelTable& t = game.Table();
        CrackingCube& cube = CrackedCube();
        SceneObject& zone = SceneObject::Create("Drop");
        zone.GetTransform().SetPosition({5, -0.4f, 0});  // above the fall line, or that would win
        // At 0.2 high and centred on -0.4, the zone reaches from -0.5 to -0.3, which leaves its
        // bottom just above the fall line near -0.53.
        zone.AddComponent<BoxCollider>().SetSize({2, 0.2f, 2});
        zone.AddComponent<BallDrop>();
        SceneObject* faller = t.ballObject.Get();
        if (!c.isBall) {
            faller = &SceneObject::Create("Crate");
            faller->AddComponent<SphereCollider>().SetRadius(0.05f);
            faller->AddComponent<RigidBody>();
        } else {
            t.ballBody->SetKinematic(false);
        }
        faller->GetTransform().SetPosition({5, -0.1f, 0});
        game.StepSeconds(0.5);
        EXPECT_EQ(Restored(cube), c.isBall);
        if (c.isBall) {
            EXPECT_NEAR(t.ballObject->GetTransform().Position().x, 0, 0.01f) << "back at its start";
        }
    }
}

TEST(FinishTest, TwoContactsStartOneCheck) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    LevelManager& level = *t.level;
    t.ballBody->SetKinematic(false);
    int finishes = 0;
    // Drop the ball on the platform, lift it to bounce, and let it land again 0.2 s later.
    t.ballObject->GetTransform().SetPosition({2, 0.06f, 0});
    game.StepSeconds(0.1);
    ASSERT_TRUE(t.platform->finishLevelRoutine.IsRunning());
    // A copy of the handle, so that a check started in its place would show up as a different id.
    const RoutineHandle first = t.platform->finishLevelRoutine;
    t.ballObject->GetTransform().SetPosition({2, 0.2f, 0});
    game.StepSeconds(0.2);
    EXPECT_EQ(t.platform->finishLevelRoutine.Id(), first.Id()) << "no second check while one is pending";
    game.StepSeconds(0.35);
    EXPECT_EQ(FinishCount(level, finishes), 1);
    // The first check was over within 0.65 s of the drop. This extra wait leaves a check begun at
    // the second landing, about 0.3 s in, the same time to finish and be counted.
    game.StepSeconds(0.3);
    EXPECT_EQ(FinishCount(level, finishes), 1);
}

// What counts is where the ball is when the check runs, not where it landed. With a radius of
// 0.05, a centre at 1.45 reaches exactly 1.5 and still touches the area, while 1.44 reaches only
// 1.49 and misses it.
TEST(FinishTest, BallOutsideTheAreaAtTheCheckDoesNotFinish) {
    struct Case {
        const char* name;
        float ballXAtCheck;  // the area spans x 1.5..2.5, the ball's radius is 0.05
        bool finishes;
    };
    const Case cases[] = {
        {"inside", 2.0f, true},
        {"bounds only touching", 1.45f, true},
        {"just outside", 1.44f, false},
        {"bounced away", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game;
        game.Load("Level1");
        LevelTable& t = game.Table();
        t.ballBody->SetKinematic(false);
        t.ballObject->GetTransform().SetPosition({2, 0.06f, 0});
        game.StepSeconds(0.1);
        ASSERT_TRUE(t.platform->finishLevelRoutine.IsRunning());
        // Kinematic, so the ball hangs at the chosen spot until the check runs instead of falling
        // and landing again.
        t.ballBody->SetKinematic(true);
        t.ballObject->GetTransform().SetPosition({c.ballXAtCheck, 0.3f, 0});
        game.StepSeconds(0.6);
        EXPECT_EQ(t.level->levelCompleted, c.finishes);
        EXPECT_FALSE(t.platform->finishLevelRoutine) << "the check clears itself";
    }
}

TEST(FinishTest, OtherObjectsOnThePlatformDoNotStartACheck) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    SceneObject& crate = SceneObject::Create("Crate");
    crate.GetTransform().SetPosition({2, 0.06f, 0});
    crate.AddComponent<SphereCollider>().SetRadius(0.05f);
    crate.AddComponent<RigidBody>();
    // Longer than a check takes in the tests above, so one started by the crate would have
    // completed the level by now.
    game.StepSeconds(1);
    EXPECT_FALSE(t.platform->finishLevelRoutine);
    EXPECT_FALSE(t.level->levelCompleted);
}

// Each unit of paint is worth ten points, so 120 units end as 1200. Halfway through the count both
// numbers must lie strictly between their ends, which rules out a jump at the start or the finish.
TEST(FinishTest, ResultPanelCountsUpOverFiveSecondsWhilePaintDrains) {
    FlowGame game(3, 0.1f);
    game.Load("Level1");
    LevelTable& t = game.Table();
    t.level->paintingCapacity = 120;
    t.ball->ballSpeed = 1;
    t.level->FinishLevel();
    EXPECT_TRUE(t.panelObject->ActiveSelf());
    EXPECT_FALSE(t.tableControls->ActiveSelf());
    EXPECT_FALSE(t.nextButton->Owner().ActiveSelf());

    game.StepSeconds(2.5);
    EXPECT_GT(t.panel->localScore, 0);
    EXPECT_LT(t.panel->localScore, 1200);
    EXPECT_GT(t.level->paintingCapacity, 0);
    EXPECT_LT(t.level->paintingCapacity, 120);
    EXPECT_EQ(t.scoreText->Text(), "Score: " + std::to_string(t.panel->localScore));
    EXPECT_FALSE(t.nextButton->Owner().ActiveSelf()) << "no choice before the count ends";

    // Brings the total to 5.1 s, just past the five seconds of the count.
    game.StepSeconds(2.6);
    EXPECT_EQ(t.panel->localScore, 1200);
    EXPECT_EQ(t.scoreText->Text(), "Score: 1200");
    EXPECT_EQ(t.level->paintingCapacity, 0);
    EXPECT_EQ(t.paintText->Text(), "0");
    EXPECT_FALSE(t.paint->ActiveSelf());
    EXPECT_TRUE(t.nextButton->Owner().ActiveSelf());
    EXPECT_TRUE(t.restartButton->Owner().ActiveSelf());
}

// The panel keeps its score through a restart, so the second count starts at 1200 and falls to 80
// * 10 = 800 instead of climbing from zero.
TEST(FinishTest, ASecondFinishCountsDownFromTheFirstScore) {
    FlowGame game(3, 0.1f);
    game.Load("Level1");
    LevelTable& t = game.Table();
    t.ball->ballSpeed = 1;
    t.level->paintingCapacity = 120;
    t.level->FinishLevel();
    game.StepSeconds(5.1);
    ASSERT_EQ(t.panel->localScore, 1200);

    ASSERT_TRUE(game.Fingertip().Press(*t.restartButton));
    // Leaves time for the button's up event, which comes 0.3 s after the release.
    game.StepSeconds(0.4);
    EXPECT_FALSE(t.panelObject->ActiveSelf());
    EXPECT_TRUE(t.tableControls->ActiveSelf());
    EXPECT_EQ(t.level->paintingCapacity, 100);

    // Set after the restart, which puts the capacity back to 100 and would overwrite an earlier
    // value.
    t.level->paintingCapacity = 80;
    t.level->FinishLevel();
    game.StepSeconds(2.5);
    EXPECT_LT(t.panel->localScore, 1200);
    EXPECT_GT(t.panel->localScore, 800);
    game.StepSeconds(2.6);
    EXPECT_EQ(t.panel->localScore, 800);
}

TEST(FinishTest, NextLevelButtonLoadsTheNextLevelOneSecondLater) {
    FlowGame game(3, 0.1f);
    game.Load("Level1");
    LevelTable& t = game.Table();
    t.level->FinishLevel();
    game.StepSeconds(5.1);
    FingertipHand finger = game.Fingertip();
    ASSERT_TRUE(finger.PushDown(*t.nextButton));
    ASSERT_TRUE(finger.Withdraw(*t.nextButton));
    game.StepSeconds(0.3);  // the button's up event comes 0.3 s after the release
    EXPECT_EQ(game.ActiveScene(), "Level1");
    // Now 1.2 s after the release: 0.3 s for the up event plus 0.9 s, just short of the one second
    // delay. The next 0.2 s carries it past 1.3 s, when the load is due.
    game.StepSeconds(0.9);
    EXPECT_EQ(game.ActiveScene(), "Level1");
    game.StepSeconds(0.2);
    EXPECT_EQ(game.ActiveScene(), "Level2");
}

TEST(FinishTest, NextLevelOnTheLastLevelLeavesThePanelUp) {
    FlowGame game(3, 0.1f);
    game.Load("Level2");
    LevelTable& t = game.Table();
    t.level->FinishLevel();
    game.StepSeconds(5.1);
    // Called directly, without the button's own delay, so the two seconds that follow are twice
    // the usual wait for a load.
    t.panel->NextLevel();
    game.StepSeconds(2);
    EXPECT_EQ(game.ActiveScene(), "Level2");
    EXPECT_TRUE(t.panelObject->ActiveSelf());
    EXPECT_TRUE(t.nextButton->Owner().ActiveSelf());
}

}  // namespace
}  // namespace ballpoint
