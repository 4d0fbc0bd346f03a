/*
 * Feeds scripted OpenXR hand joints through the backend and checks what HeadsetRuntime and
 * HandSkeleton make of them. OpenHand builds a hand with a chosen gap between thumb and index
 * tips; a test puts it in the rig's script, opens the rig, steps until the session is focused and
 * then steps again before reading the hand state. The cases cover joint positions, the two sources
 * of pinch strength, and which controller counts as active. Index 0 of the scripted hands is the
 * left one and index 1 the right.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/XRModule.h"
#include "tests/openxr/OpenXRRig.h"

namespace ballpoint {
namespace {

// A right hand in the stage space, OpenXR's way: palm down, fingers pointing away (-z), joints
// spaced along each finger; the index tip `pinchGap` metres from the thumb tip.
testxr::HandJoints OpenHand(float pinchGap) {
    testxr::HandJoints hand;
    hand.tracked = true;
    const XrVector3f wrist{0.2f, 1.0f, -0.3f};
    for (int j = 0; j < XR_HAND_JOINT_COUNT_EXT; ++j) {
        // Every joint starts at the wrist with no rotation (x, y, z, w order). The loop over the
        // fingers then moves the finger joints, so the palm and the wrist are the ones that stay
        // here.
        hand.joints[j] = {{0, 0, 0, 1}, wrist};
        hand.radii[j] = 0.008f;
    }
    // Each finger: metacarpal, proximal, intermediate (none on the thumb), distal, tip.
    const int firsts[5] = {XR_HAND_JOINT_THUMB_METACARPAL_EXT, XR_HAND_JOINT_INDEX_METACARPAL_EXT,
                           XR_HAND_JOINT_MIDDLE_METACARPAL_EXT, XR_HAND_JOINT_RING_METACARPAL_EXT,
                           XR_HAND_JOINT_LITTLE_METACARPAL_EXT};
    const int lasts[5] = {XR_HAND_JOINT_THUMB_TIP_EXT, XR_HAND_JOINT_INDEX_TIP_EXT, XR_HAND_JOINT_MIDDLE_TIP_EXT,
                          XR_HAND_JOINT_RING_TIP_EXT, XR_HAND_JOINT_LITTLE_TIP_EXT};
    for (int f = 0; f < 5; ++f) {
        const float x = wrist.x - 0.04f + 0.02f * static_cast<float>(f);
        // Relies on the joints of one finger being consecutive in the OpenXR enum, from metacarpal
        // to tip. The index finger has five, so its tip lies 0.15 beyond the wrist: x = 0.2 - 0.04
        // + 0.02 = 0.18 and z = -0.3 - 0.15 = -0.45.
        for (int j = firsts[f]; j <= lasts[f]; ++j) {
            const float along = 0.03f * static_cast<float>(j - firsts[f] + 1);
            hand.joints[j].position = {x, wrist.y, wrist.z - along};
        }
    }
    const XrVector3f index = hand.joints[XR_HAND_JOINT_INDEX_TIP_EXT].position;
    // Overrides the thumb tip set by the loop. The 0.016 is two joint radii of 0.008, so pinchGap
    // is the distance between surfaces, not centres: a gap of 0.02 puts the centres 0.036 apart,
    // and 0 makes the tips just touch.
    hand.joints[XR_HAND_JOINT_THUMB_TIP_EXT].position = {index.x - 0.016f - pinchGap, index.y, index.z};
    return hand;
}

TEST(OpenXRHandsTest, JointsBecomeTheSkeletonWithTheIndexTipWhereTheRuntimeHasIt) {
    // Passing false leaves out the render module, so the session is opened with default graphics
    // and needs no GL context.
    OpenXRRig rig(false);
    rig.Script().handJoints[1] = OpenHand(0.05f);
    ASSERT_TRUE(rig.Open()) << rig.Error();
    SceneObject& handObject = rig.World().Spawn("RightHand");
    HandSkeleton& skeleton = handObject.AddComponent<HandSkeleton>();
    skeleton.handedness = Handedness::Right;
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step(2);

    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RuntimeController::Touch);  // the simple controllers are held
    EXPECT_FALSE(HeadsetRuntime::IsHandTrackingEnabled()) << "hands tracked beside held controllers are not in use";
    const TrackedHandState& hand = HeadsetRuntime::GetHand(Handedness::Right);
    ASSERT_TRUE(hand.tracked);
    EXPECT_EQ(hand.bones.size(), static_cast<std::size_t>(HandBone::COUNT));
    EXPECT_EQ(hand.fingerConfidence[1], TrackingConfidence::High);
    ASSERT_TRUE(skeleton.IsInitialized());
    const Transform* tip = skeleton.Bone(HandBone::INDEX_TIP);
    ASSERT_NE(tip, nullptr);
    const XrVector3f expected = rig.Script().handJoints[1].joints[XR_HAND_JOINT_INDEX_TIP_EXT].position;
    EXPECT_NEAR(tip->Position().x, expected.x, 1e-4f);
    EXPECT_NEAR(tip->Position().y, expected.y, 1e-4f);
    // The z sign flips because OpenXR looks along -z and the engine along +z: the scripted tip at
    // -0.45 must appear at 0.45. x and y carry over unchanged.
    EXPECT_NEAR(tip->Position().z, -expected.z, 1e-4f);
    // Capsules along the finger bones, as thick as the joints.
    ASSERT_FALSE(skeleton.Capsules().empty());
    EXPECT_FLOAT_EQ(skeleton.Capsules().front().radius, 0.008f);
}

// One pinch case. The rows that offer the aim extension give it a strength that contradicts the
// gap, so the result shows which source won: a gap of 0.05 alone gives 0, yet AimSaysPinching
// expects 1, and touching tips alone give 1, yet AimSaysHalf expects 0.5.
struct PinchRow {
    const char* name;
    bool offerAim;
    float gap;          // between the thumb and index tips' surfaces
    float aimStrength;  // what the aim extension says, when offered
    float expectedStrength;
    bool expectedPinching;
};

class OpenXRPinchTest : public testing::TestWithParam<PinchRow> {};

TEST_P(OpenXRPinchTest, PinchComesFromTheAimExtensionOrFromTheFingertips) {
    const PinchRow& row = GetParam();
    OpenXRRig rig(false);
    // Set before Open, because OpenXR extensions are enabled when the instance is created.
    rig.Script().offerHandAim = row.offerAim;
    rig.Script().handJoints[1] = OpenHand(row.gap);
    // Has to follow the assignment of OpenHand, which replaces the whole joint record and would
    // wipe this strength.
    rig.Script().handJoints[1].aimPinch[0] = row.aimStrength;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    const TrackedHandState& hand = HeadsetRuntime::GetHand(Handedness::Right);
    EXPECT_NEAR(hand.fingerPinchStrength[static_cast<int>(HandFinger::Index)], row.expectedStrength, 1e-3f);
    EXPECT_EQ(hand.fingerPinching[static_cast<int>(HandFinger::Index)], row.expectedPinching);
}

INSTANTIATE_TEST_SUITE_P(Pinches, OpenXRPinchTest,
                         testing::Values(PinchRow{"TipsTouching", false, 0.0f, 0, 1.0f, true},
                                         PinchRow{"HalfOpen", false, 0.02f, 0, 0.5f, false},
                                         PinchRow{"Open", false, 0.05f, 0, 0.0f, false},
                                         PinchRow{"AimSaysPinching", true, 0.05f, 1.0f, 1.0f, true},
                                         PinchRow{"AimSaysHalf", true, 0.0f, 0.5f, 0.5f, false}),
                         [](const testing::TestParamInfo<PinchRow>& row) { return std::string(row.param.name); });

TEST(OpenXRHandsTest, HandsAloneAreTheActiveControllerAndAnUntrackedHandIsNot) {
    OpenXRRig rig(false);
    // Both controllers must be inactive, since a held one takes precedence over tracked hands, as
    // the skeleton test shows. Only the left hand is given joints, which leaves the right one
    // untracked.
    rig.Script().hands[0].active = rig.Script().hands[1].active = false;
    rig.Script().handJoints[0] = OpenHand(0.05f);
    ASSERT_TRUE(rig.Open()) << rig.Error();
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step();
    EXPECT_EQ(HeadsetRuntime::GetActiveController(), RuntimeController::Hands);
    EXPECT_TRUE(HeadsetRuntime::IsHandTrackingEnabled());
    EXPECT_TRUE(HeadsetRuntime::GetHand(Handedness::Left).tracked);
    EXPECT_FALSE(HeadsetRuntime::GetHand(Handedness::Right).tracked);
}

}  // namespace
}  // namespace ballpoint
