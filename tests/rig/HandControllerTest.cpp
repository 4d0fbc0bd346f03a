/*
 * Tests how HandController turns simulated controller input, or a held object, into animator
 * values. HandRig builds an inactive model with its grabber beside it under the same anchor; a
 * test sets fields, activates the model, feeds grip and thumb touch through the rig and steps
 * frames before it reads a result. With a free hand the input first becomes amounts, and the
 * animator then eases towards them. While something is held, pose values are set instead,
 * following the grab point if there is one. The last tests cover how an animator is found and how
 * the model is put under its anchor.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "interaction/GrabPoint.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/ControllerOffsetHelper.h"
#include "rig/HandController.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// A controller hand model in a rig with simulated controllers: the model (with its animator) and
// the hand's grabber under the hand's anchor, as the rig prefab has them.
struct HandRig {
    // The model stays inactive throughout the set-up, so its HandController first runs when a test
    // activates it, after the grabber and any further fields are in place.
    explicit HandRig(ControllerHand side = ControllerHand::Right, bool withController = true) {
        anchor = rig.trackingSpace->Find(side == ControllerHand::Left ? "LeftHandAnchor" : "RightHandAnchor");
        model = &rig.World().Spawn("HandModel", anchor);
        model->SetActive(false);
        animator = &model->AddComponent<Animator>();
        if (withController) animator->SetController(AnimatorController::Hand());
        hand = &model->AddComponent<HandController>();
        // The grabber sits on its own object beside the model, not on it or below it, so a search
        // of the model does not find it. The test with a disabled grabber depends on this.
        grabber = &rig.World().Spawn("Grabber", anchor).AddComponent<Grabber>();
        grabber->HandSide = side;
        hand->grabber = grabber;
        held = &rig.World().Spawn("Crate").AddComponent<Grabbable>();
        point = &rig.World().Spawn("Handle", &held->GetTransform()).AddComponent<GrabPoint>();
    }
    // The grabber itself is not under test: it keeps what the test gives it.
    void Hold(bool withPoint) {
        grabber->SetTicking(false);
        grabber->HeldGrabbable = held;
        // A null grab point selects the other way of holding, where the hand closes over the pose
        // and no blend limits apply.
        held->ActiveGrabPoint = withPoint ? point : nullptr;
    }

    // Declared before the pointers because they refer to objects spawned in this rig's world; they
    // are good only as long as the rig lives.
    RigWorld rig;
    Transform* anchor = nullptr;
    SceneObject* model = nullptr;
    Animator* animator = nullptr;
    HandController* hand = nullptr;
    Grabber* grabber = nullptr;
    Grabbable* held = nullptr;
    GrabPoint* point = nullptr;
};

// The three floats are the amounts expected after one frame; the inputs that vary are side and
// thumbOnController.
struct SideRow {
    const char* name;
    ControllerHand side;
    bool thumbOnController;
    float grip, point, thumb;
    friend void PrintTo(const SideRow& row, std::ostream* out) { *out << row.name; }
};

class HandSides : public ::testing::TestWithParam<SideRow> {};

// The grabber's side chooses the controller; the index always points with controllers.
TEST_P(HandSides, ReadTheirOwnController) {
    const SideRow& row = GetParam();
    HandRig hand(row.side);
    hand.model->SetActive(true);
    // These starting amounts match none of the values the controllers would give, so the None row
    // can show that nothing was written over them.
    hand.hand->GripAmount = 0.3f;
    hand.hand->PointAmount = 0.4f;
    hand.hand->ThumbAmount = 0.5f;
    // The two grips differ so that reading the wrong controller fails: a right hand must show 0.75
    // and a left hand 0.25.
    hand.rig.SetGrip(Handedness::Left, 0.25f);
    hand.rig.SetGrip(Handedness::Right, 0.75f);
    hand.rig.SetThumbTouch(row.side == ControllerHand::Left ? Handedness::Left : Handedness::Right,
                           row.thumbOnController);
    hand.rig.Step();
    EXPECT_FLOAT_EQ(hand.hand->GripAmount, row.grip);
    EXPECT_FLOAT_EQ(hand.hand->PointAmount, row.point);
    EXPECT_FLOAT_EQ(hand.hand->ThumbAmount, row.thumb);
}

// A resting thumb gives 0 and a lifted one gives 1, so the thumb amount says how far it points up,
// not whether it touches.
INSTANTIATE_TEST_SUITE_P(
    Sides, HandSides,
    ::testing::Values(SideRow{"RightThumbResting", ControllerHand::Right, true, 0.75f, 1, 0},
                      SideRow{"RightThumbLifted", ControllerHand::Right, false, 0.75f, 1, 1},
                      SideRow{"LeftThumbResting", ControllerHand::Left, true, 0.25f, 1, 0},
                      SideRow{"LeftThumbLifted", ControllerHand::Left, false, 0.25f, 1, 1},
                      SideRow{"NoneKeepsItsAmounts", ControllerHand::None, true, 0.3f, 0.4f, 0.5f}),
    [](const ::testing::TestParamInfo<SideRow>& row) { return std::string(row.param.name); });

TEST(HandControllerTest, WithoutAnActiveGrabberTheAmountsAreHeldAtZeroAndNothingMoves) {
    HandRig hand;
    hand.model->SetActive(true);
    hand.rig.SetGrip(Handedness::Right, 1);
    // The full grip set above must not reach the amounts: disabling the grabber takes away the
    // side that tells which controller to read.
    hand.grabber->SetEnabled(false);
    hand.rig.StepSeconds(0.5);
    EXPECT_EQ(hand.hand->GripAmount, 0);
    EXPECT_EQ(hand.hand->PointAmount, 0);
    EXPECT_EQ(hand.animator->GetFloat("Flex"), 0) << "nothing animated";
    EXPECT_EQ(hand.hand->grabber.Get(), nullptr) << "looked for on the model, where there is none";

    // The new grabber is a child of the model, so the search that came back empty now succeeds,
    // and its side has to be set for the right grip to be read.
    Grabber& own = hand.rig.World().Spawn("OwnGrabber", &hand.model->GetTransform()).AddComponent<Grabber>();
    own.HandSide = ControllerHand::Right;
    // Two frames leave room both for finding the grabber and for reading the controller through
    // it.
    hand.rig.Step(2);
    EXPECT_EQ(hand.hand->grabber.Get(), &own) << "found again once there is one";
    EXPECT_FLOAT_EQ(hand.hand->GripAmount, 1);
}

// Each frame the animator's values close a fixed share of the gap: frame time x speed.
TEST(HandControllerTest, TheAnimatorEasesTowardsTheAmounts) {
    HandRig hand;
    hand.model->SetActive(true);
    hand.rig.SetGrip(Handedness::Right, 1);
    hand.rig.Step();
    // The share must stay below 1, or a single frame would reach the target and the easing checks
    // below would mean nothing.
    const float share = RigWorld::STEP * hand.hand->HandAnimationSpeed;
    ASSERT_LT(share, 1);
    EXPECT_NEAR(hand.animator->GetFloat("Flex"), share, 1e-5f);
    // No thumb touch is set and the index points, so both layers aim at 1 just as the full grip
    // does, and all three values follow the same curve.
    EXPECT_NEAR(hand.animator->GetLayerWeight(2), share, 1e-5f) << "point";
    EXPECT_NEAR(hand.animator->GetLayerWeight(1), share, 1e-5f) << "thumb off the controller";
    EXPECT_EQ(hand.animator->GetInteger("Pose"), 0);
    hand.rig.Step();
    // The second frame closes the same share of what is left. With a share of 0.2, for example,
    // the value goes 0.2, then 0.2 + 0.8 x 0.2 = 0.36.
    EXPECT_NEAR(hand.animator->GetFloat("Flex"), share + (1 - share) * share, 1e-5f);
    hand.rig.StepSeconds(1);
    EXPECT_NEAR(hand.animator->GetFloat("Flex"), 1, 1e-3f);

    hand.rig.SetGrip(Handedness::Right, 0);
    hand.rig.Step();
    // The wider tolerance allows for the starting value, which after a second of easing is close
    // to 1 but need not equal it.
    EXPECT_NEAR(hand.animator->GetFloat("Flex"), 1 - share, 1e-3f) << "opening eases too";
}

TEST(HandControllerTest, HoldingAtAGrabPointShowsItsPoseWithinItsLimits) {
    HandRig hand;
    hand.model->SetActive(true);
    // A partial grip, so that the Flex of 1 checked below can only come from holding at the point,
    // not from the controller.
    hand.rig.SetGrip(Handedness::Right, 0.4f);
    hand.rig.StepSeconds(0.2);
    hand.held->CustomHandPose = HandPoseId::PistolGrip;
    hand.point->IndexBlendMax = 0.6f;
    hand.point->ThumbBlendMax = 1;
    // Both minimums lie above the index maximum of 0.6, so a minimum that took part in the blend
    // would show as 0.9 instead of 0.6.
    hand.point->IndexBlendMin = 0.9f;
    hand.point->ThumbBlendMin = 0.9f;
    hand.Hold(true);
    hand.rig.Step();
    // One frame after the grab the weights match to float precision, so they are set outright here
    // and not eased as with a free hand.
    EXPECT_FLOAT_EQ(hand.animator->GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(hand.animator->GetLayerWeight(2), 0.6f) << "IndexBlendMax x the pointing index";
    EXPECT_FLOAT_EQ(hand.animator->GetLayerWeight(1), 1) << "ThumbBlendMax x the lifted thumb";
    EXPECT_FLOAT_EQ(hand.animator->GetFloat("Flex"), 1);
    EXPECT_EQ(hand.animator->GetInteger("Pose"), static_cast<int>(HandPoseId::PistolGrip));
    EXPECT_EQ(hand.hand->PoseId, HandPoseId::PistolGrip);

    // The amounts are still read while holding: a resting thumb gives 0, and 0 x ThumbBlendMax is
    // 0 in spite of the minimum of 0.9.
    hand.rig.SetThumbTouch(Handedness::Right, true);
    hand.rig.Step();
    EXPECT_FLOAT_EQ(hand.animator->GetLayerWeight(1), 0) << "the thumb rests on the controller";
}

TEST(HandControllerTest, HoldingWithoutAGrabPointClosesTheHandOverThePose) {
    HandRig hand;
    hand.model->SetActive(true);
    hand.rig.SetGrip(Handedness::Right, 0.4f);
    hand.rig.StepSeconds(0.5);
    // Taken before the grab, since holding sets GripAmount to 1 and the test must show that Flex
    // stays at the eased value near 0.4.
    const float eased = hand.hand->SmoothedGrip();
    hand.held->CustomHandPose = HandPoseId::Rock;
    hand.Hold(false);
    hand.rig.Step();
    // Layers 1 and 2 had been eased towards 1 by the free hand, so zeros here show that holding
    // without a point clears them at once.
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(hand.animator->GetLayerWeight(layer), 0) << "layer " << layer;
    EXPECT_NEAR(hand.animator->GetFloat("Flex"), eased, 1e-3f) << "the eased grip";
    EXPECT_EQ(hand.animator->GetInteger("Pose"), static_cast<int>(HandPoseId::Rock));
    EXPECT_EQ(hand.hand->GripAmount, 1) << "a closed hand until the controller is read again";
    EXPECT_EQ(hand.hand->PointAmount, 0);
    EXPECT_EQ(hand.hand->ThumbAmount, 0);

    // Once nothing is held, the next frame drops the pose to 0 and replaces the forced grip of 1
    // with the controller's 0.4.
    hand.grabber->HeldGrabbable.Reset();
    hand.rig.Step();
    EXPECT_EQ(hand.animator->GetInteger("Pose"), 0);
    EXPECT_FLOAT_EQ(hand.hand->GripAmount, 0.4f);
}

// The animator is still found and kept as HandAnimator; only the smoothing and the writing of
// values are skipped, so SmoothedGrip stays at 0 under a full grip.
TEST(HandControllerTest, AnAnimatorWithoutAControllerIsLeftAlone) {
    HandRig hand(ControllerHand::Right, false);
    hand.model->SetActive(true);
    hand.rig.SetGrip(Handedness::Right, 1);
    hand.rig.StepSeconds(0.3);
    EXPECT_EQ(hand.hand->HandAnimator.Get(), hand.animator);
    EXPECT_EQ(hand.hand->SmoothedGrip(), 0);
    EXPECT_FLOAT_EQ(hand.hand->GripAmount, 1) << "the amounts are read all the same";
}

TEST(HandControllerTest, AMissingAnimatorIsTheFirstActiveOneOnTheModel) {
    HandRig hand;
    // The model's own animator is disabled before the model wakes, so the search has to pass it
    // over and go on to the child.
    hand.animator->SetEnabled(false);
    SceneObject& child = hand.rig.World().Spawn("Fingers", &hand.model->GetTransform());
    Animator& inner = child.AddComponent<Animator>(AnimatorController::Hand());
    hand.model->SetActive(true);
    hand.rig.SetGrip(Handedness::Right, 1);
    hand.rig.Step();
    EXPECT_EQ(hand.hand->HandAnimator.Get(), &inner);
    EXPECT_GT(inner.GetFloat("Flex"), 0);
}

// expectedLocal is read only in rows with reset set; otherwise the expected place is worked out
// from where the model stood.
struct AttachRow {
    const char* name;
    bool reset;
    bool withOffset;
    Vector3 expectedLocal;
    friend void PrintTo(const AttachRow& row, std::ostream* out) { *out << row.name; }
};

class Attaching : public ::testing::TestWithParam<AttachRow> {};

// When first active the model goes under its anchor, at the offset helper's offsets if asked.
TEST_P(Attaching, PutsTheModelUnderItsAnchor) {
    const AttachRow& row = GetParam();
    HandRig hand;
    // A still anchor: the rig's own move themselves in their first frame.
    Transform& anchor = hand.rig.World().Spawn("Anchor").GetTransform();
    // Shifted and turned, so that local and world coordinates differ and a position copied without
    // conversion fails.
    anchor.SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 90, 0));
    hand.model->GetTransform().SetParent(nullptr, false);
    hand.model->GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    hand.hand->HandAnchor = &anchor;
    hand.hand->ResetHandAnchorPosition = row.reset;
    if (row.withOffset) {
        // Added while the model is still inactive, so the offsets are already there when the
        // HandController first runs.
        ControllerOffsetHelper& offset = hand.model->AddComponent<ControllerOffsetHelper>();
        offset.OffsetPosition = {0.01f, 0.02f, 0.03f};
        offset.OffsetRotation = {30, 0, 0};
    }
    // Read before activation, because the model is moved under the anchor from then on and its old
    // place would be lost.
    const Vector3 world = hand.model->GetTransform().Position();
    hand.model->SetActive(true);
    hand.rig.Step();

    Transform& model = hand.model->GetTransform();
    EXPECT_EQ(model.Parent(), &anchor);
    // Without a reset the model keeps its place in the world, so its local position is that place
    // seen from the anchor. Here it starts from (0.1, 0.2, 0.3) - (1, 1, 1) = (-0.9, -0.8, -0.7),
    // turned into the anchor's axes.
    const Vector3 expected = row.reset ? row.expectedLocal : anchor.InverseTransformPoint(world);
    EXPECT_LT(Vector3::Distance(model.LocalPosition(), expected), 1e-4f) << model.LocalPosition();
    if (row.reset) {
        EXPECT_NEAR(model.LocalEulerAngles().x, row.withOffset ? 30.0f : 0.0f, 1e-3f);
    }
    Transform* helper = hand.hand->offsetTransform.Get();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->Owner().Name(), HandController::OFFSET_HELPER_NAME);
    EXPECT_EQ(helper->Parent(), &anchor) << "beside the model";
    // The offsets are picked up even in the row that does not reset the position; there they just
    // do not move the model.
    EXPECT_EQ(hand.hand->offsetPosition(), row.withOffset ? Vector3(0.01f, 0.02f, 0.03f) : Vector3::Zero());
}

INSTANTIATE_TEST_SUITE_P(Rows, Attaching,
                         ::testing::Values(AttachRow{"AtTheOffsets", true, true, {0.01f, 0.02f, 0.03f}},
                                           AttachRow{"AtTheAnchorWithoutOffsets", true, false, {0, 0, 0}},
                                           AttachRow{"WhereItWas", false, true, {}}),
                         [](const ::testing::TestParamInfo<AttachRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ballpoint
