/*
 * Drives the level manager inside a loaded test scene and checks what it does to paint, labels,
 * the ball, blocked items and stored progress. FlowGame loads the scene and hands out a table of
 * its objects; tests call the manager directly, move a slider knob or press buttons with a
 * simulated fingertip, then read the effects back from those objects. Started and completed are
 * separate flags: stopping ends the run but keeps the completion, while a full reset clears both
 * and refills the paint.
 */
#include <gtest/gtest.h>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/ServicesModule.h"
#include "engine/settings/Settings.h"
#include "flow/Ball.h"
#include "flow/DecimalText.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "interaction/Slider.h"
#include "props/BlockedThingsManager.h"
#include "props/CrackingCube.h"
#include "tests/flow/FlowGame.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Both vectors are printed when the check fails, which evaluates the arguments a second time, so
// they should be free of side effects.
#define EXPECT_VECTOR3_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(Vector3::Approximately((actual), (expected), (tolerance))) << (actual) << " vs " << (expected)

TEST(LevelManagerTest, LabelsWriteNumbersInTheirShortForm) {
    struct Case {
        float value;
        const char* sevenDigits;
        const char* twoDecimals;
    };
    // The values 0.125 and 0.375 are exact in binary and lie halfway between two decimals, so they
    // show ties going to the even digit: 0.12 but 0.38. Rounding may carry into the whole part
    // (99.999 becomes 100), trailing zeros are dropped, and negative zero loses its sign.
    const Case cases[] = {
        {0.02f * 100, "2", "2"},      {0.025f * 100, "2.5", "2.5"}, {0.5f * 10, "5", "5"},
        {12.5f, "12.5", "12.5"},      {0, "0", "0"},                {24.5f, "24.5", "24.5"},
        {1.23456789f, "1.234568", "1.23"}, {0.125f, "0.125", "0.12"}, {0.375f, "0.375", "0.38"},
        {99.999f, "99.999", "100"},   {-0.0f, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SevenDigits(c.value), c.sevenDigits) << c.value;
        EXPECT_EQ(TwoDecimals(c.value), c.twoDecimals) << c.value;
    }
}

TEST(LevelManagerTest, SlidersScaleTheMaximumAndClampToTheBounds) {
    struct Case {
        float percentage;
        float width;
        const char* widthLabel;
        float speed;
        const char* speedLabel;
    };
    // Width bounds 0.01..0.05, speed bounds 0.2..1.
    const Case cases[] = {
        {10, 0.01f, "1", 0.2f, "2"},      {50, 0.025f, "2.5", 0.5f, "5"}, {100, 0.05f, "5", 1.0f, "10"},
        {0, 0.01f, "1", 0.2f, "2"},       {-3, 0.01f, "1", 0.2f, "2"},    {103, 0.05f, "5", 1.0f, "10"},
        {80, 0.04f, "4", 0.8f, "8"},
    };
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    // The cases share one level, so a call has to replace what the previous case left. The
    // percentage is taken of the upper bound and then clamped: 80 % of 0.05 is 0.04, while 10 %
    // would be 0.005 and is raised to 0.01. Labels show the width times 100 and the speed times
    // 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        t.level->OnSliderDrawWidthChange(c.percentage);
        t.level->OnSliderBallSpeedChange(c.percentage);
        EXPECT_FLOAT_EQ(t.drawing->lineWidth, c.width);
        EXPECT_EQ(t.drawSizeText->Text(), c.widthLabel);
        EXPECT_FLOAT_EQ(t.ball->ballSpeed, c.speed);
        EXPECT_EQ(t.ballSpeedText->Text(), c.speedLabel);
    }
}

TEST(LevelManagerTest, MovingASliderKnobChangesTheWidth) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    EXPECT_FLOAT_EQ(t.drawing->lineWidth, 0.025f) << "the knob in the middle reports 50 %";
    // A local x of 0.15 is the 100 % end of the knob's travel, since the width reaches its upper
    // bound of 0.05. The manager is not called here; the change has to arrive through the slider
    // during the next step.
    t.drawSizeSlider->GetTransform().SetLocalPosition({0.15f, 0, 0});
    game.Step();
    EXPECT_FLOAT_EQ(t.drawing->lineWidth, 0.05f);
    EXPECT_EQ(t.drawSizeText->Text(), "5");
}

TEST(LevelManagerTest, TheSceneOpensWithFullPaintAndItsLabels) {
    FlowGame game;
    game.Load("Level2");
    LevelTable& t = game.Table();
    EXPECT_EQ(t.level->paintingCapacity, 100);
    EXPECT_EQ(t.paintText->Text(), "100");
    EXPECT_EQ(t.levelText->Text(), "Level 2");
    EXPECT_EQ(t.startText->Text(), "START");
    EXPECT_FLOAT_EQ(t.paintParent->LocalScale().y, 1);
}

TEST(LevelManagerTest, PaintBoxShowsTheFractionLeftAndHidesAtHalfAPercent) {
    // The vertical scale is paint divided by the initial 100 and is not capped, so 130 gives 1.3.
    // Hiding includes the threshold itself: 0.5 is hidden and 0.51 is visible. The label keeps
    // showing the amount even while the box is hidden.
    struct Case {
        float paint;
        float scaleY;
        bool visible;
        const char* label;
    };
    // Initial paint 100.
    const Case cases[] = {
        {50, 0.5f, true, "50"},    {0.5f, 0.005f, false, "0.5"}, {0.51f, 0.0051f, true, "0.51"},
        {0, 0, false, "0"},        {24.5f, 0.245f, true, "24.5"}, {130, 1.3f, true, "130"},
        {12.345f, 0.12345f, true, "12.35"},
    };
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        t.level->paintingCapacity = c.paint;
        // The amount was written straight into the field, so the box and label are refreshed
        // explicitly before they are read.
        t.level->UpdatePaintingText();
        EXPECT_FLOAT_EQ(t.paintParent->LocalScale().y, c.scaleY);
        EXPECT_EQ(t.paint->ActiveSelf(), c.visible);
        EXPECT_EQ(t.paintText->Text(), c.label);
    }
}

TEST(LevelManagerTest, PaintBoxTakesThePaintColourWhenFirstActive) {
    FlowGame game;
    // The colour has to be set before the scene loads, because the box picks it up when it first
    // becomes active.
    DrawAndGrabManager::currentColor = Color{0.2f, 0.4f, 0.6f, 1};
    game.Load("Level1");
    MeshRenderer* renderer = game.Table().paint->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->GetMaterial().GetColor("_MainColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(LevelManagerTest, ScoreIsPaintAtLeastOneTimesSpeedTimesTen) {
    struct Case {
        float paint;
        float speed;
        int score;
    };
    // The product is truncated, not rounded: 24.5 x 0.5 x 10 is 122.5 and scores 122, and 33.33 x
    // 0.3 x 10 is about 99.99 and scores 99. Paint below 1 counts as 1, so 0.6 at speed 0.5 gives
    // 5, and paint above the initial amount is not capped.
    const Case cases[] = {{24.5f, 0.5f, 122}, {0, 0.8f, 8}, {0.6f, 0.5f, 5}, {1, 1, 10},
                          {100, 1, 1000}, {33.33f, 0.3f, 99}, {120, 1, 1200}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::ComputeScore(c.paint, c.speed), c.score) << c.paint << " x " << c.speed;
    }
}

TEST(LevelManagerTest, StartMakesTheBallPhysicalAndStopPutsItBack) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    // An amount other than the initial 100 makes an unwanted refill visible at the end of the
    // test.
    t.level->paintingCapacity = 60;
    EXPECT_TRUE(t.ballBody->IsKinematic());

    t.level->ToggleStart();
    EXPECT_TRUE(t.level->levelStarted);
    EXPECT_FALSE(t.ballBody->IsKinematic());
    EXPECT_FALSE(t.blocked->ItemsEnabled());
    EXPECT_EQ(t.startText->Text(), "STOP");
    game.StepSeconds(0.2);
    EXPECT_LT(t.ballObject->GetTransform().Position().y, 0.2f) << "it falls";

    t.level->ToggleStart();
    EXPECT_FALSE(t.level->levelStarted);
    EXPECT_TRUE(t.ballBody->IsKinematic());
    EXPECT_TRUE(t.blocked->ItemsEnabled());
    EXPECT_EQ(t.startText->Text(), "START");
    // Stopping restores the pose as well as the physics state: the ball returns to its start
    // height of 0.2 and to a yaw of 90 degrees.
    EXPECT_VECTOR3_NEAR(t.ballObject->GetTransform().LocalPosition(), (Vector3{0, 0.2f, 0}), 1e-5f);
    EXPECT_NEAR(t.ballObject->GetTransform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t.level->paintingCapacity, 60) << "spent paint stays spent";
}

TEST(LevelManagerTest, ResetBallWhileDrawingLeavesTheBallFree) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    t.ballObject->GetTransform().SetPosition({0.3f, 0.5f, 0.1f});
    t.level->ResetBall();
    // Unlike StopLevel, ResetBall leaves the body non-kinematic, and it does not count as starting
    // the level.
    EXPECT_FALSE(t.ballBody->IsKinematic());
    EXPECT_FALSE(t.level->levelStarted);
    EXPECT_VECTOR3_NEAR(t.ballObject->GetTransform().LocalPosition(), (Vector3{0, 0.2f, 0}), 1e-5f);
}

TEST(LevelManagerTest, StopLevelKeepsTheCompletion) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    t.level->ToggleStart();
    // The flag is set by hand, without FinishLevel, so that the stop alone is tested.
    t.level->levelCompleted = true;
    t.level->StopLevel();
    EXPECT_FALSE(t.level->levelStarted);
    EXPECT_TRUE(t.level->levelCompleted);
    EXPECT_TRUE(t.ballBody->IsKinematic());
    EXPECT_TRUE(t.blocked->ItemsEnabled());
}

TEST(LevelManagerTest, ResetLevelRestoresPaintCubesAndClearsTheDrawing) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    CrackingCube& cube = CrackedCube();
    Transform* root = t.drawing->Root();
    ASSERT_NE(root, nullptr);
    // These children of the drawing root take the place of drawn lines, which the reset has to
    // remove.
    SceneObject::Create("Segment A", root);
    SceneObject::Create("Segment B", root);
    t.level->paintingCapacity = 12;
    t.level->ToggleStart();
    t.level->levelCompleted = true;

    t.level->ResetLevel();
    // One step runs before the checks, which lets the removal of the segments complete within the
    // next frame.
    game.Step();
    EXPECT_FALSE(t.level->levelStarted);
    EXPECT_FALSE(t.level->levelCompleted);
    EXPECT_EQ(t.level->paintingCapacity, 100);
    EXPECT_EQ(t.paintText->Text(), "100");
    EXPECT_TRUE(t.ballBody->IsKinematic());
    EXPECT_TRUE(t.blocked->ItemsEnabled());
    EXPECT_TRUE(Restored(cube)) << "the cracked cube is whole again";
    EXPECT_TRUE(root->Owner().Children().empty());
}

TEST(LevelManagerTest, TableButtonsAreWiredToTheirDownEvents) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    FingertipHand finger = game.Fingertip();
    ASSERT_TRUE(finger.Press(*t.startButton));
    // The down event follows the click by 0.3 s, so 0.4 s is enough for the press to take effect.
    game.StepSeconds(0.4);
    EXPECT_TRUE(t.level->levelStarted);
    t.level->paintingCapacity = 5;
    ASSERT_TRUE(finger.Press(*t.resetLevelButton));
    game.StepSeconds(0.4);
    EXPECT_FALSE(t.level->levelStarted);
    EXPECT_EQ(t.level->paintingCapacity, 100);
    // This press comes last because the level reset has just made the ball kinematic; finding it
    // free afterwards shows that this button did its work.
    ASSERT_TRUE(finger.Press(*t.resetBallButton));
    game.StepSeconds(0.4);
    EXPECT_FALSE(t.ballBody->IsKinematic());
}

TEST(LevelManagerTest, FinishStoresTheCompletionAndReportsByTheLevelsFlags) {
    struct Case {
        const char* scene;
        int achievementUnlocks;  // odd levels carry an achievement; every level a leaderboard
    };
    const Case cases[] = {{"Level1", 1}, {"Level2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new game for each scene starts the service request counts afresh.
        FlowGame game(3);
        game.Load(c.scene);
        LevelTable& t = game.Table();
        t.level->paintingCapacity = 24.5f;
        t.level->ToggleStart();
        std::vector<int> reported;
        // Declared after the vector it writes to, the subscription is destroyed before it, so the
        // captured reference stays valid for as long as the listener is held.
        Subscription finished = LevelManager::onLevelFinished.Subscribe([&](int score) { reported.push_back(score); });
        t.level->FinishLevel();
        EXPECT_EQ(reported, std::vector<int>{LevelManager::ComputeScore(24.5f, t.ball->ballSpeed)});
        EXPECT_TRUE(t.level->levelCompleted);
        EXPECT_FALSE(t.level->levelStarted);
        EXPECT_TRUE(t.ballBody->IsKinematic());
        // Completion is stored under the scene name with the value 1, the same entry the menu
        // consults to find the first uncompleted level.
        EXPECT_EQ(Settings::GetInt(c.scene, 0), 1);
        EXPECT_EQ(game.Services().RequestCount(ServicesRequestKind::UnlockAchievement), c.achievementUnlocks);
        EXPECT_EQ(game.Services().RequestCount(ServicesRequestKind::WriteLeaderboardEntry), 1);
        EXPECT_TRUE(t.panelObject->ActiveSelf());
    }
}

TEST(LevelManagerTest, StartAfterTheFinishRunsAgainStillCompleted) {
    FlowGame game;
    game.Load("Level1");
    LevelTable& t = game.Table();
    // Finishing does not require a running level. It leaves the started flag off, so the following
    // toggle starts a run instead of stopping one.
    t.level->FinishLevel();
    t.level->ToggleStart();
    EXPECT_TRUE(t.level->levelStarted);
    EXPECT_TRUE(t.level->levelCompleted);
    EXPECT_FALSE(t.ballBody->IsKinematic());
}

}  // namespace
}  // namespace ballpoint
