#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/Settings.h"
#include "drawing/DrawAndGrabManager.h"
#include "flow/Ball.h"
#include "flow/LevelManager.h"
#include "interaction/Grabbable.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "props/BlockedThingsManager.h"
#include "props/CrackingCube.h"
#include "props/HintCube.h"
#include "props/MoveTable.h"
#include "props/ResetItems.h"
#include "props/Rotate.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/ControllerSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/LevelSolutions.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;

// Level2 as the executable loads it, played with the right controller, its props found by what
// they are.
struct Level2 : ControllerSession {
    Level2() : ControllerSession("Level2") {
        if (!loaded) return;
        level = LevelManager::Instance();
        blocked = level ? level->blockedThings.Get() : nullptr;
        cube = FindFirst<CrackingCube>();
        hint = FindFirst<HintCube>();
        reset = FindFirst<ResetItems>();
        mover = FindFirst<MoveTable>();
        marker = FindFirst<Rotate>();
        if (reset && !reset->itemsToReset.empty() && reset->itemsToReset[0]) {
            block = reset->itemsToReset[0]->Owner().GetComponent<Grabbable>();
        }
    }

    bool Wired() const { return loaded && level && blocked && cube && hint && reset && mover && marker && block; }
    Transform& Table() const { return *mover->table; }

    LevelManager* level = nullptr;
    BlockedThingsManager* blocked = nullptr;
    CrackingCube* cube = nullptr;
    HintCube* hint = nullptr;
    ResetItems* reset = nullptr;
    MoveTable* mover = nullptr;
    Rotate* marker = nullptr;
    Grabbable* block = nullptr;
};

const std::shared_ptr<Material>& LookOf(const Component& item) {
    return item.Owner().GetComponentInChildren<MeshRenderer>(true)->SharedMaterial();
}

// START, pushed with the fingertip, locks the block and the table's direction buttons with their
// locked looks, and a hand can no longer take the block; STOP frees them again.
TEST(Level2PropsTest, StartLocksTheBlockAndTheTableButtonsAndStopFreesThem) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    ControllerPlayer& player = t.player;
    const auto listed = [&](const HoverButton* button) {
        return std::any_of(t.blocked->buttonsToBlock.begin(), t.blocked->buttonsToBlock.end(),
                           [&](const Ref<HoverButton>& entry) { return entry.Get() == button; });
    };
    for (const HoverButton* button : {t.mover->upButton.Get(), t.mover->downButton.Get(), t.mover->leftButton.Get(),
                                      t.mover->rightButton.Get()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(listed(button)) << button->Owner().Name() << " is locked with the others";
    }
    ASSERT_EQ(t.blocked->grabbableToBlock.size(), 1u);
    EXPECT_EQ(t.blocked->grabbableToBlock[0].Get(), t.block);
    EXPECT_EQ(LookOf(*t.block), t.blocked->cubeUnblocked) << "authored with its usable look";

    player.Press(*t.level->startLevelBtn);
    ASSERT_TRUE(player.WaitUntil([&] { return t.level->levelStarted; }, SECOND));
    EXPECT_FALSE(t.block->IsEnabled());
    EXPECT_EQ(LookOf(*t.block), t.blocked->cubeBlocked);
    EXPECT_FALSE(t.mover->upButton->IsEnabled());
    player.Grab(t.block->GetTransform());
    EXPECT_FALSE(t.block->BeingHeld) << "a locked block stays where it is";
    player.LetGo();
    player.MoveTipTo(ControllerPlayer::REST, 30);

    player.Press(*t.level->startLevelBtn);
    ASSERT_TRUE(player.WaitUntil([&] { return !t.level->levelStarted; }, SECOND));
    EXPECT_TRUE(t.block->IsEnabled());
    EXPECT_EQ(LookOf(*t.block), t.blocked->cubeUnblocked);
    EXPECT_TRUE(t.mover->upButton->IsEnabled());
    player.Grab(t.block->GetTransform());
    EXPECT_TRUE(t.block->BeingHeld);
    player.LetGo();
}

// The hand carries the block into the pulsing hint, which goes; the block stays where it was let
// go, and RESET puts it back on its stand (the hint stays gone).
TEST(Level2PropsTest, TheBlockCarriedIntoTheHintPutsItAwayAndResetBringsTheBlockBack) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    ControllerPlayer& player = t.player;
    const Transform& blockTransform = t.block->GetTransform();
    const Vector3 stand = blockTransform.Position();
    const Vector3 hintAt = t.hint->GetTransform().Position();
    ASSERT_TRUE(t.hint->Owner().ActiveInHierarchy());
    ASSERT_EQ(t.hint->requiredCube.Get(), t.block->GetComponent<Collider>());

    player.Grab(blockTransform);
    ASSERT_TRUE(t.block->BeingHeld);
    const Vector3 grip = player.Now().tip - blockTransform.Position();
    player.MoveTipTo(stand + grip + Vector3{0, 0.08f, 0}, 40);
    player.MoveTipTo(hintAt + grip + Vector3{0, 0.08f, 0}, 60);
    player.MoveTipTo(hintAt + grip, 30);
    player.Wait(10);
    player.LetGo();
    player.MoveTipTo(player.Now().tip + Vector3{0, 0.1f, -0.1f}, 20);
    EXPECT_FALSE(t.hint->Owner().ActiveSelf()) << "the hint saw its block";
    EXPECT_LT(Vector3::Distance(blockTransform.Position(), hintAt), 0.03f) << "let go where the hint was";
    player.Wait(SECOND);
    EXPECT_LT(Vector3::Distance(blockTransform.Position(), hintAt), 0.03f) << "and it stays there";

    player.MoveTipTo(ControllerPlayer::REST, 30);
    player.Press(*t.level->resetLevelBtn);
    player.Wait(SECOND / 2);
    EXPECT_TRUE(Vector3::Approximately(blockTransform.Position(), stand, 1e-4f)) << blockTransform.Position();
    EXPECT_FALSE(t.hint->Owner().ActiveSelf()) << "a hint once met stays gone";
}

// A ball that stays on the cracking step falls through it 3.1 s after touching it; the lost ball
// goes back to its start and the step is whole again.
TEST(Level2PropsTest, TheBallCracksTheStepAndALostBallMakesItWholeAgain) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    ControllerPlayer& player = t.player;
    Collider* step = t.cube->GetComponent<Collider>();
    ASSERT_NE(step, nullptr);
    EXPECT_GT(t.cube->startingAlpha, 0.99f);
    t.level->ToggleStart();
    RigidBody* ball = t.level->ball->GetComponent<RigidBody>();
    const Vector3 start = ball->GetTransform().Position();
    ball->SetKinematic(true);
    ball->GetTransform().SetPosition(t.cube->GetTransform().Position() + Vector3{0, 0.035f, 0});
    ball->SetKinematic(false);
    ASSERT_TRUE(player.WaitUntil([&] { return t.cube->IsCracking(); }, SECOND)) << "the ball touched the step";
    player.Wait(2 * SECOND);
    EXPECT_LT(t.cube->myMaterial->GetColor(Material::BASE_COLOR).a, 0.5f) << "fading";
    EXPECT_TRUE(step->IsEnabled());
    ASSERT_TRUE(player.WaitUntil([&] { return !step->IsEnabled(); }, 2 * SECOND)) << "cracked";
    ASSERT_TRUE(player.WaitUntil([&] { return step->IsEnabled(); }, 2 * SECOND)) << "whole again once the ball was lost";
    EXPECT_FALSE(t.cube->IsCracking());
    EXPECT_FLOAT_EQ(t.cube->myMaterial->GetColor(Material::BASE_COLOR).a, t.cube->startingAlpha);
    EXPECT_LT(Vector3::Distance(ball->GetTransform().Position(), start), 0.02f) << "the ball is back at its start";
}

// The marker over the finish keeps turning about its up axis at its authored speed.
TEST(Level2PropsTest, TheFinishMarkerTurns) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    const Transform& turning = t.marker->GetTransform();
    const Vector3 before = turning.Forward();
    t.player.Wait(SECOND);
    const float turned = Vector3::SignedAngle(before, turning.Forward(), turning.Up());
    EXPECT_NEAR(turned, -t.marker->speed, 0.5f) << "a second's turn about its down axis";
    EXPECT_GT(t.marker->speed, 0);
}

// Held with the fingertip following its cap, the up button raises the table (and the drawing on
// it) at 0.1 m/s up to its highest place; the place is stored, and the next load puts the table
// there again.
TEST(Level2PropsTest, HoldingUpRaisesTheTableToItsHighestAndTheNextLoadKeepsIt) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    ControllerPlayer& player = t.player;
    player.Wait(SECOND / 2);  // past the first-time height
    EXPECT_NEAR(t.Table().Position().y, 0.8f, 1e-4f) << "0.7 m below a head at 1.5 m";
    EXPECT_EQ(Settings::GetInt(MoveTable::STARTING_HEIGHT_SET), 1);
    const Vector3 before = t.Table().Position();
    const Transform* drawing = t.level->drawManager ? t.level->drawManager->Root() : nullptr;
    ASSERT_NE(drawing, nullptr);
    const Vector3 drawingBefore = drawing->Position();

    HoverButton& up = *t.mover->upButton;
    player.MoveTipTo(ButtonPushLine::Of(up).off, 40);
    int frames = 0;
    for (; frames < 2 * SECOND && t.Table().Position().y < t.mover->maxY; ++frames) {
        player.NudgeTipTowards(ButtonPushLine::Of(up).down, 0.004f);
    }
    player.Wait(SECOND / 4);
    const float highest = t.Table().Position().y;
    EXPECT_GE(highest, t.mover->maxY);
    EXPECT_LE(highest, t.mover->maxY + 0.1f / SECOND + 1e-4f) << "at most a step past the limit";
    EXPECT_LT(frames, 2 * SECOND) << "it got there";
    EXPECT_NEAR(t.Table().Position().x, before.x, 1e-5f);
    EXPECT_NEAR(drawing->Position().y - drawingBefore.y, highest - before.y, 1e-4f) << "the drawing goes along";
    EXPECT_FLOAT_EQ(Settings::GetFloat(MoveTable::TABLE_Y), highest);
    player.MoveTipTo(ButtonPushLine::Of(up).off, 20);

    ASSERT_TRUE(t.session.Load("Level2"));
    player.Wait(2 * SECOND);
    const MoveTable* again = FindFirst<MoveTable>();
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->table->Position().y, highest, 1e-5f);
}

// Level2's solution by hand: the size knob slid to its low end presses none of the table's
// direction buttons beside it, the strokes cost paint, the ball goes over the cracking step, under
// the gate and home, and the table stays where it was.
TEST(Level2PropsTest, TheSolutionCrossesTheCrackingStepAndLeavesTheTableWhereItWas) {
    Level2 t;
    ASSERT_TRUE(t.Wired());
    const LevelSolution& solution = LevelSolutionOf("Level2");
    t.player.Wait(SECOND / 2);  // past the first-time height
    const Vector3 tableAt = t.Table().Position();
    SetUpAndDraw(t.player, solution);
    EXPECT_LT(t.level->drawSizeSlider->SlidePercentage(), 10) << "the knob went to its low end";
    EXPECT_LT(t.level->paintingCapacity, 60.0f) << "the strokes cost paint";
    EXPECT_TRUE(Vector3::Approximately(t.Table().Position(), tableAt, 1e-6f)) << "the table stayed";
    EXPECT_TRUE(StartAndSteer(t.player, solution, 10 * SECOND)) << "the ball did not finish";
    EXPECT_TRUE(t.cube->IsCracking()) << "the ball went over the cracking step";
    EXPECT_TRUE(Vector3::Approximately(t.Table().Position(), tableAt, 1e-6f)) << "the table stayed";
}

}  // namespace
}  // namespace ballpoint
