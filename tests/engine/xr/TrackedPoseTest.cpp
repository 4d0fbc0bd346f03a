/*
 * Tests that poses travel from a simulated headset, controller or hand into scene transforms. Each
 * test edits the backend's state, calls Step so that a frame takes the edits in, and then reads a
 * transform or component. Anchors and hand skeletons write the pose to their own object, while
 * TrackedHand answers questions about fingers. Each test also takes its source away, and expects
 * poses to stay where they were and finger queries to fall back to plain values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedAnchor.h"
#include "engine/xr/TrackedHand.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Notes where the anchor is when every-frame hooks run.
class PoseProbe final : public Component {
public:
    // Must be set before the first Step, because the hook dereferences it without a check.
    Transform* watched = nullptr;
    // Copied in the middle of the frame, so it holds the position the hooks saw, not the one left
    // when Step returns.
    Vector3 seen;

protected:
    void OnEveryFrame() override { seen = watched->Position(); }
};

// The head's parent is shifted 10 along x, so local and world poses differ: a device position of
// (0, 1.7, 0.1) must be written as the local position and read as (10, 1.7, 0.1) in the world.
TEST(TrackedAnchorTest, AnchorsTakeTheirDevicePoseBeforeAnyFrameHook) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    const auto headset = xr.backend.AddHeadset();
    const auto right = xr.backend.AddController(Handedness::Right);

    SceneObject& space = world.Spawn("Tracking Space");
    space.GetTransform().SetPosition({10, 0, 0});
    SceneObject& head = world.Spawn("Head", &space.GetTransform());
    head.AddComponent<TrackedAnchor>().node = XRNode::Head;
    SceneObject& hand = world.Spawn("Right Hand", &space.GetTransform());
    auto& handAnchor = hand.AddComponent<TrackedAnchor>();
    handAnchor.node = XRNode::RightController;
    // The controller reports a 30 degree turn about x. With this off only its position is taken,
    // so the local rotation must stay the identity.
    handAnchor.applyRotation = false;
    auto& probe = world.SpawnWith<PoseProbe>("Probe");
    probe.watched = &head.GetTransform();

    xr.backend.Device(headset).Set(XRUsage::DevicePosition, Vector3{0, 1.7f, 0.1f});
    xr.backend.Device(headset).Set(XRUsage::DeviceRotation, Quaternion::Euler(0, 90, 0));
    xr.backend.Device(right).Set(XRUsage::DevicePosition, Vector3{0.2f, 1.2f, 0.4f});
    xr.backend.Device(right).Set(XRUsage::DeviceRotation, Quaternion::Euler(30, 0, 0));
    world.Step();

    EXPECT_EQ(probe.seen, (Vector3{10, 1.7f, 0.1f})) << "the pose is in place when the frame hooks run";
    EXPECT_TRUE(Quaternion::Approximately(head.GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(hand.GetTransform().LocalPosition(), (Vector3{0.2f, 1.2f, 0.4f}));
    EXPECT_EQ(hand.GetTransform().LocalRotation(), Quaternion::Identity()) << "rotation not applied";

    xr.backend.RemoveDevice(right);
    world.Step();
    EXPECT_EQ(hand.GetTransform().LocalPosition(), (Vector3{0.2f, 1.2f, 0.4f})) << "a lost device leaves the anchor";

    head.GetComponent<TrackedAnchor>()->SetEnabled(false);
    // The headset stays connected and reports a new height, so a head still at 1.7 shows that
    // disabling the anchor is what stopped it.
    xr.backend.Device(headset).Set(XRUsage::DevicePosition, Vector3{0, 0.5f, 0});
    world.Step();
    EXPECT_EQ(head.GetTransform().LocalPosition(), (Vector3{0, 1.7f, 0.1f})) << "a disabled anchor does not move";
}

// With no controller of its side, a hand anchor that follows tracked hands goes where the tracked
// hand is; a connected controller wins, an untracked hand leaves it, and others never follow.
TEST(TrackedAnchorTest, AControllerAnchorFollowsTheTrackedHandOnlyWhileItsControllerIsAway) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    SceneObject& follower = world.Spawn("Left Hand");
    auto& following = follower.AddComponent<TrackedAnchor>();
    following.node = XRNode::LeftController;
    following.followTrackedHand = true;
    SceneObject& keeper = world.Spawn("Right Hand");
    keeper.AddComponent<TrackedAnchor>().node = XRNode::RightController;
    const auto left = xr.backend.AddController(Handedness::Left);
    xr.backend.Device(left).Set(XRUsage::DevicePosition, Vector3{-0.2f, 1.1f, 0.3f});
    // Both hands get the same pose, but only the left has a controller at first. The right anchor
    // has no controller and a tracked hand, so its staying at zero comes from followTrackedHand
    // being left unset.
    for (const Handedness side : {Handedness::Left, Handedness::Right}) {
        xr.backend.SetHandTracked(side, true);
        xr.backend.Hand(side).rootPosition = {0, 1.3f, 0.4f};
        xr.backend.Hand(side).rootRotation = Quaternion::Euler(30, 0, 0);
    }
    world.Step();
    EXPECT_EQ(follower.GetTransform().LocalPosition(), (Vector3{-0.2f, 1.1f, 0.3f})) << "the controller wins";

    xr.backend.RemoveDevice(left);
    world.Step();
    EXPECT_EQ(follower.GetTransform().LocalPosition(), (Vector3{0, 1.3f, 0.4f}));
    EXPECT_TRUE(Quaternion::Approximately(follower.GetTransform().LocalRotation(), Quaternion::Euler(30, 0, 0)));
    EXPECT_EQ(keeper.GetTransform().LocalPosition(), Vector3::Zero()) << "an anchor that does not follow stays";

    xr.backend.SetHandTracked(Handedness::Left, false);
    // The pose moves as tracking ends; without this, an anchor that still read the untracked hand
    // would pass unnoticed at 1.3.
    xr.backend.Hand(Handedness::Left).rootPosition = {0, 0.5f, 0};
    world.Step();
    EXPECT_EQ(follower.GetTransform().LocalPosition(), (Vector3{0, 1.3f, 0.4f})) << "a lost hand leaves it";
}

// Walks one skeleton through its life: not built, built on the first tracked frame, posed, frozen
// when tracking ends, and destroyed with its object.
TEST(HandSkeletonTest, BonesAreBuiltWhenTheHandIsFirstTrackedAndFollowItsPose) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    SceneObject& handObject = world.Spawn("Left Hand");
    handObject.SetLayer(10);
    auto& skeleton = handObject.AddComponent<HandSkeleton>();
    skeleton.handedness = Handedness::Left;
    world.Step();
    EXPECT_FALSE(skeleton.IsInitialized()) << "no skeleton before the hand is tracked";

    xr.backend.SetHandTracked(Handedness::Left, true);
    // A reference into the backend, so later edits through it count as the runtime's next report.
    TrackedHandState& hand = xr.backend.Hand(Handedness::Left);
    hand.rootPosition = {0, 1, 0.3f};
    world.Step();
    ASSERT_TRUE(skeleton.IsInitialized());
    ASSERT_EQ(skeleton.Bones().size(), static_cast<std::size_t>(HandBone::COUNT));
    // Bones are looked up by indexing with a HandBone value, as below, which works only while each
    // bone's id equals its position.
    for (int i = 0; i < HandBone::COUNT; ++i) EXPECT_EQ(skeleton.Bones()[i].id, i);
    EXPECT_EQ(handObject.GetTransform().Position(), (Vector3{0, 1, 0.3f}));

    const HandSkeletonBone& tip = skeleton.Bones()[HandBone::INDEX_TIP];
    ASSERT_TRUE(tip.transform);
    EXPECT_TRUE(tip.transform->IsChildOf(handObject.GetTransform()));
    // Copied by value, since the tip's transform moves when the finger curls.
    const Vector3 openTip = tip.transform->Position();
    EXPECT_GT(openTip.z, 0.3f + 0.1f) << "an open finger reaches forward";

    // The second of the five finger values is the index finger's, so only that finger is curled.
    xr.backend.PoseHand(Handedness::Left, HandPose{{0, 1, 0, 0, 0}, 0});
    world.Step();
    EXPECT_LT(tip.transform->Position().y, openTip.y - 0.02f) << "a curled index bends toward the palm";

    ASSERT_FALSE(skeleton.Capsules().empty());
    for (const HandSkeletonCapsule& capsule : skeleton.Capsules()) {
        ASSERT_TRUE(capsule.object);
        EXPECT_EQ(capsule.object->Layer(), 10);
        // The two round ends take up two radii, so a greater height leaves a straight part between
        // them.
        EXPECT_GT(capsule.height, 2 * capsule.radius);
    }

    hand.tracked = false;
    hand.rootPosition = {5, 5, 5};
    world.Step();
    EXPECT_EQ(handObject.GetTransform().Position(), (Vector3{0, 1, 0.3f})) << "untracked keeps the last pose";

    // Taken before the destruction, because the skeleton must not be touched afterwards; the Ref
    // itself can still be tested and reads false once its transform is gone.
    const Ref<Transform> bone = skeleton.Bones()[HandBone::WRIST_ROOT].transform;
    Destroy(handObject);
    world.Step();
    EXPECT_FALSE(bone) << "the bones die with the hand";
    // One more frame runs with the hand gone, to show that nothing still tries to update it.
    world.Step();
}

TEST(TrackedHandTest, ReadsTheRuntimesHandAndNothingWhileUntracked) {
    TestWorld world;
    SimulatedXR xr(world.GetEngine());
    auto& hand = world.SpawnWith<TrackedHand>("Right Hand");
    hand.handedness = Handedness::Right;
    xr.backend.SetHandTracked(Handedness::Right, true);
    TrackedHandState& state = xr.backend.Hand(Handedness::Right);
    state.handScale = 1.1f;
    // Slot 1 is the index finger, read back below through HandFinger::Index.
    state.fingerPinching[1] = true;
    state.fingerPinchStrength[1] = 0.8f;
    state.fingerConfidence[1] = TrackingConfidence::Low;
    world.Step();

    EXPECT_TRUE(hand.IsTracked());
    EXPECT_TRUE(hand.GetFingerIsPinching(HandFinger::Index));
    EXPECT_EQ(hand.GetFingerPinchStrength(HandFinger::Index), 0.8f);
    EXPECT_EQ(hand.GetFingerConfidence(HandFinger::Index), TrackingConfidence::Low);
    EXPECT_EQ(hand.GetFingerConfidence(HandFinger::Thumb), TrackingConfidence::High);
    EXPECT_EQ(hand.HandScale(), 1.1f);

    // Only the tracked flag changes. The state still holds a pinch of strength 0.8, so the false,
    // zero and low confidence read below must come from the flag being checked first.
    state.tracked = false;
    world.Step();
    EXPECT_FALSE(hand.GetFingerIsPinching(HandFinger::Index));
    EXPECT_EQ(hand.GetFingerPinchStrength(HandFinger::Index), 0.0f);
    EXPECT_EQ(hand.GetFingerConfidence(HandFinger::Thumb), TrackingConfidence::Low);
}

}  // namespace
}  // namespace ballpoint
