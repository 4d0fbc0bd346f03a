/*
 * Drives the animation code from three ends: values stored on an animator, the bending of a hand's
 * fingers from those values, and keyframed clips played on a small hierarchy. Values written to
 * the animator reach the hand's joints during a world step, so the hand tests write first, step,
 * then read the joints. The curl calculation is also checked alone, as a plain function of its
 * inputs. Clips are sampled directly as well as played, and in the playing tests one step is a
 * tenth of a second, so 25 steps carry a two-second clip past its end.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/HandModel.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Three layers come with the controller, the first at full weight and the second at none. Reads
// after writes need no step here, because the animator stores the values itself.
TEST(AnimatorTest, ParametersAndLayersComeFromTheController) {
    TestWorld world;
    Animator& animator = world.SpawnWith<Animator>("Hand", AnimatorController::Hand());
    EXPECT_EQ(animator.LayerCount(), 3);
    EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);

    animator.SetFloat("Flex", 0.75f);
    animator.SetInteger("Pose", 3);
    animator.SetLayerWeight(2, 0.5f);
    // Only layers 0 to 2 exist, so this write is dropped and the read below gives 0 instead of
    // failing.
    animator.SetLayerWeight(7, 1.0f);
    EXPECT_EQ(animator.GetFloat("Flex"), 0.75f);
    EXPECT_EQ(animator.GetInteger("Pose"), 3);
    EXPECT_EQ(animator.GetLayerWeight(2), 0.5f);
    EXPECT_EQ(animator.GetLayerWeight(7), 0.0f);

    // Writing an unknown name leaves a line in the log and does not create the parameter.
    animator.SetFloat("Grip", 1.0f);
    EXPECT_TRUE(world.Log().Contains("Parameter 'Grip' does not exist."));
    EXPECT_FALSE(animator.HasParameter("Grip"));

    // Setting a controller again discards the 0.75 written above, even though the parameter names
    // are the same.
    animator.SetController(AnimatorController::Hand());
    EXPECT_EQ(animator.GetFloat("Flex"), 0.0f) << "a new controller starts from its defaults";
}

// With no controller the writes are ignored silently, unlike the unknown parameter above, which is
// logged. That keeps the log clear for objects whose controller has not been set.
TEST(AnimatorTest, WithoutAControllerNothingIsSet) {
    TestWorld world;
    Animator& animator = world.SpawnWith<Animator>("Hand");
    animator.SetFloat("Flex", 1.0f);
    animator.SetLayerWeight(1, 1.0f);
    EXPECT_FALSE(animator.HasController());
    EXPECT_EQ(animator.GetFloat("Flex"), 0.0f);
    EXPECT_EQ(animator.LayerCount(), 0);
    EXPECT_TRUE(world.Log().Lines().empty());
}

// One case for the curl calculation: the inputs in the order they are passed, then the curl
// expected of each finger, from 0 for straight to 1 for fully bent.
struct CurlRow {
    const char* name;
    float flex;
    int pose;
    float poseWeight, thumbWeight, pointWeight;
    // The first entry is the finger that thumbWeight straightens, the second the one that
    // pointWeight straightens.
    HandModel::Curls expected;
};

class HandCurlTest : public ::testing::TestWithParam<CurlRow> {};

TEST_P(HandCurlTest, FingersFollowTheAnimatorValues) {
    const CurlRow& row = GetParam();
    const HandModel::Curls curls = HandModel::CurlsFor(row.flex, row.pose, row.poseWeight, row.thumbWeight, row.pointWeight);
    for (int finger = 0; finger < HandModel::FINGER_COUNT; ++finger) {
        EXPECT_NEAR(curls[static_cast<std::size_t>(finger)], row.expected[static_cast<std::size_t>(finger)], 1e-5f)
            << "finger " << finger;
    }
}

// In HalfGripHalfPoint the index starts at flex 0.5 and half a point weight halves it to 0.25,
// while the others stay at 0.5. Pose 4 replaces the flex only as far as the pose weight allows, so
// with weight 0 the same pose gives plain flex. In the last row flex 2 counts as 1 and thumb
// weight -1 as 0.
INSTANTIATE_TEST_SUITE_P(
    Values, HandCurlTest,
    ::testing::Values(CurlRow{"Open", 0, 0, 1, 0, 0, {0, 0, 0, 0, 0}},
                      CurlRow{"Grip", 1, 0, 1, 0, 0, {1, 1, 1, 1, 1}},
                      CurlRow{"GripPointing", 1, 0, 1, 0, 1, {1, 0, 1, 1, 1}},
                      CurlRow{"GripThumbUp", 1, 0, 1, 1, 0, {0, 1, 1, 1, 1}},
                      CurlRow{"HalfGripHalfPoint", 0.5f, 0, 1, 0, 0.5f, {0.5f, 0.25f, 0.5f, 0.5f, 0.5f}},
                      CurlRow{"RockPose", 1, 4, 1, 0, 0, {0.8f, 0, 1, 1, 0}},
                      CurlRow{"PoseWithoutBaseWeightIsFlex", 1, 4, 0, 0, 0, {1, 1, 1, 1, 1}},
                      CurlRow{"UnknownPoseIsFlex", 0.3f, 17, 1, 0, 0, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
                      CurlRow{"OutOfRangeClamped", 2, 0, 1, -1, 0, {1, 1, 1, 1, 1}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(HandModelTest, AnimatorBendsTheFingersAfterTheFrame) {
    TestWorld world;
    SceneObject& hand = world.Spawn("RightHand");
    Animator& animator = hand.AddComponent<Animator>(AnimatorController::Hand());
    HandModel& model = hand.AddComponent<HandModel>();
    ASSERT_NE(model.Joint(HandModel::INDEX, 2), nullptr);
    EXPECT_EQ(hand.GetComponentsInChildren<MeshRenderer>().size(), 1u + 5 * 3) << "palm and fifteen segments";

    Transform& middleTip = *model.Joint(HandModel::MIDDLE, 2);
    Transform& indexTip = *model.Joint(HandModel::INDEX, 2);
    // Copied before the step, so the open position is still at hand once the finger has moved.
    const Vector3 openMiddle = middleTip.Position();
    animator.SetFloat("Flex", 1.0f);
    // Weight on layer 2 straightens the index against the full flex, which still closes the other
    // fingers.
    animator.SetLayerWeight(2, 1.0f);
    world.Step();

    EXPECT_FLOAT_EQ(model.FingerCurl(HandModel::MIDDLE), 1.0f);
    EXPECT_FLOAT_EQ(model.FingerCurl(HandModel::INDEX), 0.0f);
    EXPECT_LT(middleTip.Position().y, openMiddle.y - 0.02f) << "a fist folds the fingers down under the palm";
    EXPECT_TRUE(Quaternion::Approximately(indexTip.LocalRotation(), Quaternion::Identity())) << "pointing: straight";

    // Weight on layer 1 lifts the thumb. Flex is still 1 from before, so a thumb curl of 0 can
    // only come from this layer.
    animator.SetLayerWeight(1, 1.0f);
    world.Step();
    EXPECT_FLOAT_EQ(model.ThumbLift(), 1.0f);
    EXPECT_FLOAT_EQ(model.FingerCurl(HandModel::THUMB), 0.0f);
}

TEST(HandModelTest, LeftHandIsMirrored) {
    TestWorld world;
    SceneObject& right = world.Spawn("Right");
    HandModel& rightModel = right.AddComponent<HandModel>();
    SceneObject& left = world.Spawn("Left");
    // Joints exist as soon as the model is added to an active object, as the test above shows. The
    // object is therefore kept inactive until the side is chosen.
    left.SetActive(false);
    HandModel& leftModel = left.AddComponent<HandModel>();
    leftModel.side = HandModelSide::Left;
    left.SetActive(true);
    EXPECT_LT(rightModel.Joint(HandModel::THUMB, 0)->LocalPosition().x, 0.0f);
    EXPECT_GT(leftModel.Joint(HandModel::THUMB, 0)->LocalPosition().x, 0.0f);
}

// A hand moved to another drawing layer (the menu draws hands over its dimmed view) is moved whole.
TEST(HandModelTest, ItsPartsFollowTheHandIntoAnotherLayer) {
    TestWorld world;
    SceneObject& hand = world.Spawn("RightHand");
    // Set before the model is added, so the check below shows that new parts take the hand's layer
    // from the start.
    hand.SetLayer(Layers::HAND_COLLIDERS);
    hand.AddComponent<HandModel>();
    const auto parts = hand.GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(parts.empty());
    for (const MeshRenderer* part : parts) EXPECT_EQ(part->Owner().Layer(), Layers::HAND_COLLIDERS);
    hand.SetLayer(Layers::UI);
    // The parts are checked after a step, using the same pointers as before, so the existing parts
    // must have changed layer.
    world.Step();
    for (const MeshRenderer* part : parts) EXPECT_EQ(part->Owner().Layer(), Layers::UI) << part->Owner().Name();
}

// Builds a two-second clip with three tracks: one raises the pen by 1 and lowers it again, one
// turns the animated object itself by 90 degrees, and one aims at a child that the playing tests
// never spawn. Playback must carry on past that last track.
std::shared_ptr<AnimationClip> BobbingClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Hint";
    clip->loop = loop;
    clip->tracks.push_back({"Pen", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 1, 0}}, {2, {0, 0, 0}}}});
    clip->tracks.push_back({"", AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {2, {0, 90, 0}}}});
    clip->tracks.push_back({"Missing/Child", AnimatedProperty::LocalScale, {{0, {2, 2, 2}}}});
    return clip;
}

// Values run linearly between keys: 1.5 lies halfway from height 1 at second 1 to height 0 at
// second 2, giving 0.5. A track holds its end keys even in a looping clip. Time 9 gives the last
// key, where wrapping to second 1 would give height 1. The length is the latest key time, 2.
TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsOutside) {
    const auto clip = BobbingClip(true);
    const AnimationTrack& track = clip->tracks[0];
    EXPECT_EQ(track.Evaluate(-1), (Vector3{0, 0, 0}));
    EXPECT_EQ(track.Evaluate(0.25f), (Vector3{0, 0.25f, 0}));
    EXPECT_EQ(track.Evaluate(1.5f), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(track.Evaluate(9), (Vector3{0, 0, 0}));
    EXPECT_EQ(clip->Length(), 2.0f);
}

TEST(AnimationTest, LoopsTheHintWhileEnabled) {
    TestWorld world;
    SceneObject& hint = world.Spawn("Hint");
    // Inactive while the pen and the animation are added, so that activating the object is what
    // starts the clip.
    hint.SetActive(false);
    SceneObject& pen = world.Spawn("Pen", &hint.GetTransform());
    Animation& animation = hint.AddComponent<Animation>(BobbingClip(true));
    hint.SetActive(true);
    EXPECT_TRUE(animation.IsPlaying()) << "plays when enabled";

    world.Step(5);  // 0.5 s
    EXPECT_TRUE(Vector3::Approximately(pen.GetTransform().LocalPosition(), {0, 0.5f, 0}, 1e-4f));
    world.Step(20);  // 2.5 s: wrapped to 0.5
    EXPECT_TRUE(Vector3::Approximately(pen.GetTransform().LocalPosition(), {0, 0.5f, 0}, 1e-4f));
    EXPECT_TRUE(animation.IsPlaying());

    hint.SetActive(false);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST(AnimationTest, OneShotStopsOnItsLastPose) {
    TestWorld world;
    SceneObject& hint = world.Spawn("Hint");
    SceneObject& pen = world.Spawn("Pen", &hint.GetTransform());
    Animation& animation = hint.AddComponent<Animation>();
    // The component was added without a clip to an active object, so playback is started by hand
    // once the clip is set.
    animation.SetClip(BobbingClip(false));
    animation.Play();
    world.Step(25);
    EXPECT_FALSE(animation.IsPlaying());
    // 25 steps make 2.5 seconds, yet the time stops at the clip's length and does not run on.
    EXPECT_EQ(animation.Time(), 2.0f);
    // The turn proves that the last pose is held, since the pen ends where it began and would look
    // the same had it never moved.
    EXPECT_TRUE(Vector3::Approximately(hint.GetTransform().LocalEulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(pen.GetTransform().LocalPosition(), {0, 0, 0}, 1e-5f));
}

}  // namespace
}  // namespace ballpoint
