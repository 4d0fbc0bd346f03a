/*
 * Drives DrawAndGrabManager through a DrawingRig and checks how strokes open, grow and end. In
 * most tests one step with a pressing hand opens a stroke at the hand's position, and a later step
 * with the hand moved adds a segment when distance and paint allow it. lastDrawPointRight and
 * lastDrawPointLeft hold the open end of each hand's stroke: each new segment moves it on, and it
 * is empty while no stroke is open. Paint, level state and, for tracked hands, the draw mode
 * decide whether a press counts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/Prefab.h"
#include "engine/core/Layers.h"
#include "engine/math/MathPrint.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "tests/drawing/DrawingRig.h"
#include "tests/support/RowName.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

constexpr Vector3 START{0, 1, 0};

// Hand positions lie on one line through START, so a segment's length is the difference of two
// arguments: from AlongX(0.1f) to AlongX(0.13f) is 3 cm.
Vector3 AlongX(float metres) { return START + Vector3{metres, 0, 0}; }

// Opens a right-hand stroke at START with the trigger held.
void OpenRightStroke(DrawingRig& rig) {
    rig.MoveRight(START);
    rig.input->RightTrigger = 1;
    rig.world.Step();
}

// At the width of 0.02 that a new rig draws with, a metre costs 0.02 * 50 * 50 = 50 and 10 cm
// costs 5. The paint amounts in the tests below are worked out from these figures.
TEST(PaintCost, IsWidthTimesFiftyTimesFiftyTimesLength) {
    EXPECT_FLOAT_EQ(DrawAndGrabManager::CountPaintUsage(0.02f, 1.0f), 50.0f);
    EXPECT_FLOAT_EQ(DrawAndGrabManager::CountPaintUsage(0.02f, 0.19f), 9.5f);
    EXPECT_FLOAT_EQ(DrawAndGrabManager::CountPaintUsage(0.05f, 0.2f), 25.0f);
    EXPECT_FLOAT_EQ(DrawAndGrabManager::CountPaintUsage(0.02f, 0.0f), 0.0f);
}

// paint is what the level has before the segment and paintLeft what remains after it; the two are
// equal in a row where nothing is drawn.
struct SegmentRow {
    const char* name;
    float width;
    float paint;
    float length;
    bool drawn;
    float paintLeft;
    friend void PrintTo(const SegmentRow& row, std::ostream* out) { *out << row.name; }
};

class SegmentRefusal : public ::testing::TestWithParam<SegmentRow> {};

TEST_P(SegmentRefusal, ASegmentIsDrawnOnlyWhenItCostsStrictlyLessThanThePaintLeft) {
    const SegmentRow& row = GetParam();
    DrawingRig rig(row.paint);
    rig.manager->SetLineWidth(row.width);
    OpenRightStroke(rig);
    rig.MoveRight(AlongX(row.length));
    rig.world.Step();

    EXPECT_EQ(rig.SegmentCount(), row.drawn ? 1 : 0);
    EXPECT_NEAR(rig.Paint(), row.paintLeft, 1e-4f);
    EXPECT_EQ(rig.manager->DrawedSomething(), row.drawn);
    if (row.drawn) {
        // Ends the test before the index below could reach into an empty list.
        ASSERT_EQ(rig.Pieces().size(), 1u);
        EXPECT_NEAR(rig.Pieces()[0]->paintUsage, row.paint - row.paintLeft, 1e-4f);
    }
}

// 20 cm at width 0.02 cost exactly 10, which is not less than the 10 available, so the segment is
// refused; 19 cm cost 9.5 and leave 0.5. The last row has plenty of paint and fails on distance
// instead, because 0.015 does not exceed the minimum of 0.02.
INSTANTIATE_TEST_SUITE_P(
    Rows, SegmentRefusal,
    ::testing::Values(SegmentRow{"TwentyCentimetresAtTenPaintAreRefused", 0.02f, 10, 0.2f, false, 10},
                      SegmentRow{"NineteenCentimetresAtTenPaintLeaveHalf", 0.02f, 10, 0.19f, true, 0.5f},
                      SegmentRow{"OneMetreCostsFifty", 0.02f, 100, 1.0f, true, 50},
                      SegmentRow{"WiderStrokesCostMore", 0.05f, 100, 0.2f, true, 75},
                      SegmentRow{"TravelNotBeyondTheMinimumDrawsNothing", 0.02f, 100, 0.015f, false, 100}),
    RowName{});

TEST(SegmentRefusal, ARefusedStrokeStaysOpenAndGrowsOnceTheTipComesBackInReach) {
    DrawingRig rig(10);
    OpenRightStroke(rig);
    Transform* start = rig.manager->lastDrawPointRight.Get();
    ASSERT_NE(start, nullptr);
    // Half a metre would cost 25 with only 10 left. The refusal leaves the open end at START, so
    // coming back to 0.1 is measured from there and costs 5.
    rig.MoveRight(AlongX(0.5f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 0);
    EXPECT_EQ(rig.manager->lastDrawPointRight.Get(), start) << "the stroke stays open at its last point";

    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 1);
    EXPECT_NEAR(rig.Paint(), 5.0f, 1e-4f);
}

// trigger and pinch are both set in each row, so a row can also show that the input not in use is
// ignored.
struct PressRow {
    const char* name;
    bool handTracking;
    bool drawMode;
    float trigger;
    float pinch;
    bool drawn;
    friend void PrintTo(const PressRow& row, std::ostream* out) { *out << row.name; }
};

class PressThreshold : public ::testing::TestWithParam<PressRow> {};

TEST_P(PressThreshold, EachHandDrawsOnlyAboveItsThreshold) {
    const PressRow& row = GetParam();
    // Each hand gets a rig of its own, so strokes and paint from the right hand's pass cannot
    // affect the left hand's. The trace names the hand in a failure.
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right hand" : "left hand");
        DrawingRig rig;
        rig.hands->IsHandTracking = row.handTracking;
        rig.manager->drawMode = row.drawMode;
        auto move = [&](Vector3 position) { right ? rig.MoveRight(position) : rig.MoveLeft(position); };
        (right ? rig.input->RightTrigger : rig.input->LeftTrigger) = row.trigger;
        (right ? rig.hands->RightIndexPinchStrength : rig.hands->LeftIndexPinchStrength) = row.pinch;
        move(START);
        rig.world.Step();
        move(AlongX(0.1f));
        rig.world.Step();
        EXPECT_EQ(rig.SegmentCount(), row.drawn ? 1 : 0);
        // A press that does not count must not even open a stroke, so the open end is checked as
        // well as the number of segments.
        EXPECT_EQ(static_cast<bool>(right ? rig.manager->lastDrawPointRight : rig.manager->lastDrawPointLeft), row.drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PressThreshold,
    ::testing::Values(PressRow{"TriggerAtExactlyPointEightDoesNotDraw", false, false, 0.8f, 0, false},
                      PressRow{"TriggerAtPointEightOneDraws", false, false, 0.81f, 0, true},
                      PressRow{"ControllersIgnoreThePinch", false, false, 0, 1, false},
                      PressRow{"ControllersDrawInGrabModeToo", false, false, 1, 0, true},
                      PressRow{"TrackedHandsIgnoreTheTrigger", true, true, 1, 0, false},
                      PressRow{"PinchAtExactlyPointSixDoesNotDraw", true, true, 0, 0.6f, false},
                      PressRow{"PinchAbovePointSixDraws", true, true, 0, 0.61f, true},
                      PressRow{"PinchInGrabModeDrawsNothing", true, false, 1, 1, false}),
    RowName{});

TEST(PressThreshold, TheRequiredPinchIsAnAuthoredField) {
    DrawingRig rig;
    rig.hands->IsHandTracking = true;
    rig.manager->drawMode = true;
    rig.manager->requiredPinchStrengthToDraw = 0.9f;
    // 0.85 lies above the usual 0.6 and below the 0.9 set here, so it tells the authored value
    // from a fixed one.
    rig.hands->RightIndexPinchStrength = 0.85f;
    rig.MoveRight(START);
    rig.world.Step();
    EXPECT_FALSE(rig.manager->lastDrawPointRight);
    rig.hands->RightIndexPinchStrength = 0.95f;
    // The hand has not moved since the last step: opening a stroke needs only the press, while a
    // segment also needs travel.
    rig.world.Step();
    EXPECT_TRUE(rig.manager->lastDrawPointRight);
}

TEST(PinchMode, StartsAsGrabAndThePinchButtonSwitchesDrawingAndGrabbing) {
    DrawingRig rig;
    rig.hands->IsHandTracking = true;
    rig.hands->RightIndexPinchStrength = 1;
    EXPECT_EQ(rig.pinchLabel->Text(), "GRAB");
    EXPECT_TRUE(rig.hands->DoPinchToGrab);

    rig.MoveRight(START);
    rig.world.Step();
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 0) << "pinching grabs in grab mode";

    rig.hands->RightIndexPinchStrength = 0;
    rig.Press(*rig.pinchButton);
    EXPECT_EQ(rig.pinchLabel->Text(), "DRAW");
    EXPECT_TRUE(rig.manager->drawMode);
    // drawMode and DoPinchToGrab must change together and stay opposite. If only one flipped, a
    // pinch would draw and grab at once, or do neither.
    EXPECT_FALSE(rig.hands->DoPinchToGrab);

    rig.hands->RightIndexPinchStrength = 1;
    rig.MoveRight(START);
    rig.world.Step();
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 1);

    rig.hands->RightIndexPinchStrength = 0;
    rig.Press(*rig.pinchButton);
    EXPECT_EQ(rig.pinchLabel->Text(), "GRAB");
    EXPECT_FALSE(rig.manager->drawMode);
    EXPECT_TRUE(rig.hands->DoPinchToGrab);
}

TEST(PinchMode, GrabModeLeavesAnOpenStrokeAsItIs) {
    DrawingRig rig;
    rig.hands->IsHandTracking = true;
    rig.manager->drawMode = true;
    rig.hands->RightIndexPinchStrength = 1;
    rig.MoveRight(START);
    rig.world.Step();
    Transform* open = rig.manager->lastDrawPointRight.Get();
    ASSERT_NE(open, nullptr);

    // The mode changes before the pinch is let go, so the release falls in grab mode, where a
    // tracked hand's pinch is not looked at and cannot close the stroke.
    rig.manager->drawMode = false;
    rig.hands->RightIndexPinchStrength = 0;
    rig.world.Step();
    EXPECT_EQ(rig.manager->lastDrawPointRight.Get(), open);
}

TEST(StrokeEnd, ASwitchToTrackedHandsEndsTheStrokesAndTheNextPinchStartsANewOne) {
    DrawingRig rig;
    // Only position and trigger are set for the left hand; the step inside OpenRightStroke then
    // opens both strokes in the same frame.
    rig.MoveLeft(START + Vector3{0, 0, 1});
    rig.input->LeftTrigger = 1;
    OpenRightStroke(rig);
    ASSERT_TRUE(rig.manager->lastDrawPointLeft);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    ASSERT_EQ(rig.SegmentCount(), 1);
    ASSERT_TRUE(rig.manager->lastDrawPointRight);

    rig.SwitchToTrackedHands();
    EXPECT_FALSE(rig.manager->lastDrawPointRight);
    EXPECT_FALSE(rig.manager->lastDrawPointLeft);

    rig.manager->drawMode = true;
    rig.hands->RightIndexPinchStrength = 1;
    // This is 20 cm from the old stroke's end and there is paint enough, so a stroke that had
    // survived the switch would show up as a second segment.
    rig.MoveRight(AlongX(0.3f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 1) << "no segment joins the old stroke to the new one";
    ASSERT_TRUE(rig.manager->lastDrawPointRight);
    EXPECT_TRUE(IsNear(rig.manager->lastDrawPointRight->Position(), AlongX(0.3f)));
    EXPECT_EQ(rig.manager->lastDrawPointRight->Parent(), &rig.table->GetTransform());
}

TEST(StrokeEnd, ReleasingClosesTheStroke) {
    DrawingRig rig;
    OpenRightStroke(rig);
    rig.input->RightTrigger = 0;
    rig.world.Step();
    EXPECT_FALSE(rig.manager->lastDrawPointRight);
}

// Strokes end at the switch only while the manager is enabled, so here the open end must still be
// there afterwards.
TEST(StrokeEnd, ADisabledManagerDoesNotHearTheSwitch) {
    DrawingRig rig;
    OpenRightStroke(rig);
    rig.manager->SetEnabled(false);
    rig.SwitchToTrackedHands();
    EXPECT_TRUE(rig.manager->lastDrawPointRight);
}

TEST(MinimumDistance, AfterAWidthChangeTheOldWidthGuardsTheNextSegmentAndTheNewOneThoseAfter) {
    DrawingRig rig;
    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    ASSERT_EQ(rig.SegmentCount(), 1);
    EXPECT_FLOAT_EQ(rig.manager->minDrawDistance, 0.02f);

    // The new width applies to the next piece at once, but minDrawDistance takes it over only when
    // a segment has been drawn. The 3 cm move is therefore measured against 0.02 and accepted, yet
    // its piece is 0.05 wide.
    rig.manager->SetLineWidth(0.05f);
    rig.MoveRight(AlongX(0.13f));  // 3 cm: beyond the old width
    rig.world.Step();
    ASSERT_EQ(rig.SegmentCount(), 2);
    EXPECT_FLOAT_EQ(rig.manager->minDrawDistance, 0.05f);
    // A piece's local scale holds its width in x and its length in z, here 0.13 - 0.1 = 0.03.
    const Vector3 scale = rig.Pieces()[1]->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 0.05f, 1e-5f);
    EXPECT_NEAR(scale.z, 0.03f, 1e-5f);

    rig.MoveRight(AlongX(0.17f));  // 4 cm: not beyond the new width
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 2);

    rig.MoveRight(AlongX(0.19f));  // 6 cm from the last segment's end
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 3);
}

TEST(ShapeToggle, TheButtonSwitchesCapsulesAndCubesWithTheirLabels) {
    DrawingRig rig;
    EXPECT_EQ(rig.manager->currentTemplate, rig.capsule);
    EXPECT_EQ(rig.shapeLabel->Text(), "\u25CF");

    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();

    // Letting go first closes the stroke. If it stayed open, moving the hand back from 0.1 to
    // START would itself draw a segment, and the count of two pieces below would be wrong.
    rig.input->RightTrigger = 0;
    rig.Press(*rig.shapeButton);
    EXPECT_EQ(rig.manager->currentTemplate, rig.cube);
    EXPECT_EQ(rig.shapeLabel->Text(), "\u25A0");

    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    ASSERT_EQ(rig.Pieces().size(), 2u);
    EXPECT_EQ(rig.Pieces()[0]->Owner().Name(), "CapsulePiece") << "existing pieces keep their shape";
    EXPECT_EQ(rig.Pieces()[1]->Owner().Name(), "CubePiece");

    rig.input->RightTrigger = 0;
    rig.Press(*rig.shapeButton);
    EXPECT_EQ(rig.manager->currentTemplate, rig.capsule);
    EXPECT_EQ(rig.shapeLabel->Text(), "\u25CF");
}

// Each row sets one of the three conditions that block drawing and leaves the other two in a state
// that allows it.
struct BlockedRow {
    const char* name;
    bool levelStarted;
    bool levelCompleted;
    float paint;
    friend void PrintTo(const BlockedRow& row, std::ostream* out) { *out << row.name; }
};

class NothingDrawn : public ::testing::TestWithParam<BlockedRow> {};

TEST_P(NothingDrawn, NoStrokeGrowsAndOpenStrokesStayOpen) {
    const BlockedRow& row = GetParam();
    DrawingRig rig;
    // The stroke is opened while drawing is still allowed, and the row's condition is applied
    // afterwards, so there is an open end that could change.
    OpenRightStroke(rig);
    Transform* open = rig.manager->lastDrawPointRight.Get();
    rig.level->levelStarted = row.levelStarted;
    rig.level->levelCompleted = row.levelCompleted;
    rig.SetPaint(row.paint);

    // Tries in turn what would otherwise have an effect: moving while pressed, letting go, and
    // pressing again together with the other hand. While drawing is blocked the hands' presses are
    // not acted on at all, so the open ends stay exactly as they were.
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    rig.input->RightTrigger = 0;
    rig.world.Step();
    rig.input->RightTrigger = 1;
    rig.MoveLeft(START);
    rig.input->LeftTrigger = 1;
    rig.world.Step();

    EXPECT_EQ(rig.SegmentCount(), 0);
    EXPECT_EQ(rig.manager->lastDrawPointRight.Get(), open) << "not even releasing closes the stroke";
    EXPECT_FALSE(rig.manager->lastDrawPointLeft) << "no stroke opens";
}

INSTANTIATE_TEST_SUITE_P(Rows, NothingDrawn,
                         ::testing::Values(BlockedRow{"WhileTheBallRuns", true, false, 100},
                                           BlockedRow{"AfterTheFinish", false, true, 100},
                                           BlockedRow{"WithNoPaintLeft", false, false, 0}),
                         RowName{});

TEST(Segment, HolderLineAndPieceSpanTheSegment) {
    DrawingRig rig;
    // With the table away from the origin, a point taken in the table's space by mistake would
    // differ from the expected world position.
    rig.table->GetTransform().SetPosition({0.5f, 0, 0});
    OpenRightStroke(rig);
    // 0.3 up and 0.4 along z give a length of 0.5, so the expected values below are round: the
    // middle is at (0, 0.15, 0.2) from START, the direction back to the start is (0, -0.6, -0.8),
    // and the cost is 0.02 * 50 * 50 * 0.5 = 25.
    const Vector3 end = START + Vector3{0, 0.3f, 0.4f};
    rig.MoveRight(end);
    rig.world.Step();

    Transform* root = rig.manager->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), &rig.table->GetTransform());
    // The first point of a stroke hangs directly on the table and not under the root, so the
    // root's children are the segment holders alone and one segment gives one child.
    ASSERT_EQ(root->ChildCount(), 1);
    Transform& holder = root->GetChild(0);
    EXPECT_EQ(rig.manager->lastDrawPointRight.Get(), &holder) << "the holder is the stroke's open end";
    EXPECT_TRUE(IsNear(holder.Position(), end));

    const LineRenderer* line = holder.Owner().GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The line only records the segment's ends and width; as it is disabled, what the player sees
    // is the piece below the holder.
    EXPECT_FALSE(line->IsEnabled());
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_TRUE(IsNear(line->GetPosition(0), START));
    EXPECT_TRUE(IsNear(line->GetPosition(1), end));
    EXPECT_FLOAT_EQ(line->startWidth, 0.02f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.02f);
    EXPECT_EQ(line->numCapVertices, 5);
    EXPECT_TRUE(line->useWorldSpace);

    ASSERT_EQ(holder.ChildCount(), 1);
    Transform& piece = holder.GetChild(0);
    EXPECT_EQ(piece.Owner().Layer(), Layers::DRAWING);
    EXPECT_TRUE(IsNear(piece.Position(), START + Vector3{0, 0.15f, 0.2f}));
    EXPECT_TRUE(IsNear(piece.LocalScale(), Vector3(0.02f, 0.02f, 0.5f)));
    EXPECT_TRUE(IsNear(piece.Forward(), Vector3(0, -0.6f, -0.8f))) << "forward points at the segment's start";
    EXPECT_NEAR(piece.Owner().GetComponent<DrawingSphere>()->paintUsage, 25.0f, 1e-4f);
}

TEST(Segment, EachPieceGetsItsOwnMaterialInTheColourOfItsTime) {
    DrawingRig rig;
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    DrawAndGrabManager::currentColor = red;
    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    // currentColor is static and is read when a piece is made. Changing it between two segments of
    // the same stroke must colour the second and leave the first red.
    DrawAndGrabManager::currentColor = blue;
    rig.MoveRight(AlongX(0.2f));
    rig.world.Step();

    ASSERT_EQ(rig.Pieces().size(), 2u);
    MeshRenderer* first = rig.PieceRenderer(0);
    MeshRenderer* second = rig.PieceRenderer(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->HasMaterialInstance());
    // With one shared material, colouring the second piece would have recoloured the first as
    // well.
    EXPECT_NE(first->SharedMaterial(), second->SharedMaterial());
    EXPECT_EQ(first->SharedMaterial()->GetColor(Material::MAIN_COLOR), red);
    EXPECT_EQ(second->SharedMaterial()->GetColor(Material::MAIN_COLOR), blue);
}

TEST(Segment, APieceIsShownOneFrameAfterItIsMade) {
    DrawingRig rig;
    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    // The same renderer is checked in two successive frames, so the change can only come from the
    // step between them.
    MeshRenderer* renderer = rig.PieceRenderer(0);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->IsEnabled()) << "hidden in the frame it is made";
    rig.world.Step();
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST(Segment, BothHandsDrawInOneFrameRightFirstEachCheckingThePaintLeft) {
    // Each hand's 20 cm segment costs 10. The first leaves 5, which refuses the second; if both
    // hands compared against the paint at the start of the frame, both segments would be drawn.
    DrawingRig rig(15);
    rig.MoveRight(START);
    rig.MoveLeft(START + Vector3{0, 0, 1});
    rig.input->RightTrigger = 1;
    rig.input->LeftTrigger = 1;
    rig.world.Step();
    rig.MoveRight(AlongX(0.2f));
    rig.MoveLeft(START + Vector3{0.2f, 0, 1});
    rig.world.Step();

    EXPECT_EQ(rig.SegmentCount(), 1);
    EXPECT_NEAR(rig.Paint(), 5.0f, 1e-4f);
    EXPECT_TRUE(IsNear(rig.manager->lastDrawPointRight->Position(), AlongX(0.2f))) << "the right hand went first";
}

TEST(Segment, OnDrawIsRaisedOncePerPieceAfterThePaintIsTaken) {
    DrawingRig rig;
    std::vector<float> paintSeen;
    // The callback notes the paint at the moment of the event, which shows the order. Each 10 cm
    // segment costs 5, so 95 and 90 are the amounts after the deduction; a first value of 100
    // would mean the event came too early.
    Subscription listening = DrawAndGrabManager::onDraw.Subscribe([&] { paintSeen.push_back(rig.Paint()); });
    OpenRightStroke(rig);
    rig.MoveRight(AlongX(0.1f));
    rig.world.Step();
    rig.MoveRight(AlongX(0.2f));
    rig.world.Step();
    ASSERT_EQ(paintSeen.size(), 2u);
    EXPECT_NEAR(paintSeen[0], 95.0f, 1e-4f);
    EXPECT_NEAR(paintSeen[1], 90.0f, 1e-4f);
}

TEST(Segment, DrawPointOnADestroyedLastPointMakesNothing) {
    DrawingRig rig;
    SceneObject& gone = rig.world.Spawn("Gone");
    Ref<Transform> last(&gone.GetTransform());
    // The object is gone at once, without waiting for a step, so the Ref is already empty when
    // DrawPoint receives it. DrawPoint must then return null and must not mark the drawing as
    // begun.
    DestroyImmediate(gone);
    EXPECT_EQ(rig.manager->DrawPoint(last, AlongX(1), 0.02f), nullptr);
    EXPECT_EQ(rig.SegmentCount(), 0);
    EXPECT_FALSE(rig.manager->DrawedSomething());
}

TEST(ClearDrawing, RemovesEverySegmentAndTheStrokeRestartsAtTheNextPress) {
    DrawingRig rig;
    OpenRightStroke(rig);
    for (float x : {0.1f, 0.2f, 0.3f}) {
        rig.MoveRight(AlongX(x));
        rig.world.Step();
    }
    ASSERT_EQ(rig.SegmentCount(), 3);
    // The trigger stays held at 0.3 throughout. The open end is the last segment's holder, so it
    // disappears with the segments; the frame after that finds no open end and starts a stroke at
    // the hand, and a segment follows only once the hand moves on.
    rig.manager->ClearDrawing();
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 0);
    EXPECT_FALSE(rig.manager->lastDrawPointRight) << "its open end went with the segments";

    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 0);
    ASSERT_TRUE(rig.manager->lastDrawPointRight) << "the next pressing frame opens a new stroke";
    EXPECT_TRUE(IsNear(rig.manager->lastDrawPointRight->Position(), AlongX(0.3f)));

    rig.MoveRight(AlongX(0.4f));
    rig.world.Step();
    EXPECT_EQ(rig.SegmentCount(), 1);
}

TEST(Creation, PaintMaterialSeedsTheCurrentColour) {
    TestWorld world;
    auto paint = std::make_shared<Material>("Paint");
    paint->SetColor(Material::MAIN_COLOR, Color{0.2f, 0.4f, 0.6f, 1});
    SceneObject& object = world.Spawn("DrawManager");
    // Inactive until paintMaterial is set, because the colour is taken from the material when the
    // manager first becomes active.
    object.SetActive(false);
    DrawAndGrabManager& manager = object.AddComponent<DrawAndGrabManager>();
    manager.paintMaterial = paint;
    object.SetActive(true);
    // The parentheses around Color{...} are needed: the preprocessor does not treat braces as
    // grouping and would split the macro's arguments at the commas.
    EXPECT_EQ(DrawAndGrabManager::currentColor, (Color{0.2f, 0.4f, 0.6f, 1}));
    ASSERT_NE(manager.Root(), nullptr);
    EXPECT_EQ(manager.Root()->Parent(), nullptr) << "without a table the root stays at the top";
}

}  // namespace
}  // namespace ballpoint
