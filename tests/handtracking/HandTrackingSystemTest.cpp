/*
 * Runs the hand-tracking system on a simulated rig and checks what it derives from the headset in
 * each frame. The backend supplies the mode, bones, pinch strengths and confidences; the system
 * turns them into fingertip positions, pinch state, finger measures and the force flags that make
 * the grabbers take or let go. Most tests set the backend, step a frame and then read the system
 * or its grabbers, so a change made after the step is not seen until the next one. The pose rules
 * are tested on measures written straight into the system, and the layer changes need no frame at
 * all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/TrackedHand.h"
#include "flow/GameState.h"
#include "handtracking/FingersPose.h"
#include "handtracking/HandTrackingSystem.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/PlayerVR.h"
#include "tests/handtracking/HandsRig.h"
#include "ui/PauseUI.h"

namespace ballpoint {
namespace {

using State = SceneAnnouncement::State;

const Transform* IndexTip(const HandSkeleton& skeleton) { return skeleton.Bone(HandBone::INDEX_TIP); }

// A direction `degrees` away from straight ahead of the head, turned about the vertical, at 0.5 m.
Vector3 AtAngle(float degrees) {
    // At 0 degrees the offset is (0, 0, 0.5), straight along +z. At 90 it would be (0.5, 0, 0), so
    // positive angles lie to the right of the head and negative ones to the left.
    const float radians = degrees * 3.14159265f / 180.0f;
    return HandsRig::HEAD + Vector3{std::sin(radians), 0, std::cos(radians)} * 0.5f;
}

// Without gravity the crate stays where it is put until a grabber takes it, so a test may run
// frames before the grab.
Grabbable& FloatingCrate(GrabWorld& grab, Vector3 position) {
    Grabbable& crate = grab.Crate("Crate", position, GrabPhysics::Kinematic, 0.04f);
    crate.GetComponent<RigidBody>()->SetUseGravity(false);
    return crate;
}

// --- Mode detection and the switch ---

struct ModeRow {
    const char* name;
    // The two runtime signals are set independently. Either one alone is enough for hands to count
    // as in use, as the expected value in the last field shows.
    bool handsActive;
    bool handTrackingEnabled;
    bool handTracking;
    friend void PrintTo(const ModeRow& row, std::ostream* out) { *out << row.name; }
};

class ModeDetection : public ::testing::TestWithParam<ModeRow> {};

// The rig starts with controllers and the listener is added before the runtime changes, so the
// change is the only thing it can hear. Three more frames then show that an unchanged mode is not
// announced again.
TEST_P(ModeDetection, HandsAreInUseWhenTheRuntimeSaysSoEitherWay) {
    const ModeRow& row = GetParam();
    HandsRig rig;
    std::vector<bool> announced;
    Subscription listening = HandTrackingSystem::onHandTrackingChange.Subscribe([&](bool on) { announced.push_back(on); });
    rig.SetRuntime(row.handsActive, row.handTrackingEnabled);
    rig.Step();
    EXPECT_EQ(rig.hands->IsHandTracking, row.handTracking);
    // By the end of the frame the remembered mode has caught up with the present one, which is
    // what keeps the next frame from announcing again.
    EXPECT_EQ(rig.hands->wasHandTracking, row.handTracking);
    EXPECT_EQ(announced, row.handTracking ? std::vector<bool>{true} : std::vector<bool>{});
    rig.Step(3);
    EXPECT_EQ(announced.size(), row.handTracking ? 1u : 0u) << "announced once, in the frame it is seen";
}

// The four rows cover each combination of the two signals.
INSTANTIATE_TEST_SUITE_P(Rows, ModeDetection,
                         ::testing::Values(ModeRow{"HandsActiveThoughReportedDisabled", true, false, true},
                                           ModeRow{"EnabledWhileTouchIsActive", false, true, true},
                                           ModeRow{"Both", true, true, true},
                                           ModeRow{"Neither", false, false, false}),
                         RowName{});

TEST(ModeSwitch, AGameStartingWithHandsSwitchesInItsFirstFrameAndOneWithControllersNever) {
    for (const bool startWithHands : {true, false}) {
        SCOPED_TRACE(startWithHands ? "hands" : "controllers");
        int announced = 0;
        // The listener has to be there before the rig is built: with hands from the start, the
        // switch is announced while the rig is being constructed, and this test runs no frame of
        // its own.
        Subscription listening = HandTrackingSystem::onHandTrackingChange.Subscribe([&](bool) { ++announced; });
        HandsRig rig(startWithHands);
        EXPECT_EQ(announced, startWithHands ? 1 : 0);
        EXPECT_EQ(rig.leftModelHolder->ActiveSelf(), !startWithHands);
        EXPECT_EQ(rig.leftGrabber->Owner().ActiveSelf(), startWithHands);
    }
}

TEST(ModeSwitch, SwapsTheControllerModelsForTheTrackedGrabbersAndBackInTheSameFrame) {
    HandsRig rig;
    std::vector<bool> announced;
    Subscription listening = HandTrackingSystem::onHandTrackingChange.Subscribe([&](bool on) { announced.push_back(on); });
    for (const HandSkeleton* skeleton : {rig.leftSkeleton, rig.rightSkeleton}) {
        // An empty list would let the loops over the capsules pass without checking anything.
        // Moving the capsules to the default layer first means that finding them on the hand
        // collider layer later shows that the system put them there.
        ASSERT_FALSE(skeleton->Capsules().empty());
        for (const HandSkeletonCapsule& capsule : skeleton->Capsules()) capsule.object->SetLayer(Layers::DEFAULT);
    }
    EXPECT_TRUE(rig.leftModelHolder->ActiveSelf() && rig.rightModelHolder->ActiveSelf());
    EXPECT_FALSE(rig.leftGrabber->Owner().ActiveSelf() || rig.rightGrabber->Owner().ActiveSelf());

    // One step has to do the whole swap: models off, grabbers on and capsules on their layer.
    rig.UseHands(true);
    rig.Step();
    EXPECT_FALSE(rig.leftModelHolder->ActiveSelf() || rig.rightModelHolder->ActiveSelf());
    EXPECT_TRUE(rig.leftGrabber->Owner().ActiveSelf() && rig.rightGrabber->Owner().ActiveSelf());
    for (const HandSkeleton* skeleton : {rig.leftSkeleton, rig.rightSkeleton}) {
        for (const HandSkeletonCapsule& capsule : skeleton->Capsules()) {
            EXPECT_EQ(capsule.object->Layer(), Layers::HAND_COLLIDERS);
        }
    }

    rig.UseHands(false);
    rig.Step();
    EXPECT_TRUE(rig.leftModelHolder->ActiveSelf() && rig.rightModelHolder->ActiveSelf());
    EXPECT_FALSE(rig.leftGrabber->Owner().ActiveSelf() || rig.rightGrabber->Owner().ActiveSelf());
    // One announcement for each switch, in order, with none in between.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

struct MidGrabRow {
    const char* name;
    bool toHands;  // else back to the controllers
    friend void PrintTo(const MidGrabRow& row, std::ostream* out) { *out << row.name; }
};

class MidGrabSwitch : public ::testing::TestWithParam<MidGrabRow> {};

// The hand that held the crate is gone with the switch: its grabber lets go in that frame.
TEST_P(MidGrabSwitch, TheHandThatGoesLetsGoInTheFrameOfTheSwitch) {
    const bool toHands = GetParam().toHands;
    // The rig starts in the mode opposite to the target, so that the switch later is a real one.
    HandsRig rig(!toHands);
    Grabbable* crate = nullptr;
    Grabber* holder = nullptr;
    // Each way of holding needs its own set-up. A controller takes the crate by its grip, after
    // one frame with the grip open; a tracked hand takes it by a full pinch at the fingertip.
    if (toHands) {
        holder = rig.rightControllerGrabber;
        crate = &FloatingCrate(rig.grab, holder->GetTransform().Position());
        rig.Step();
        rig.grab.Grip(ControllerHand::Right, 1);
        rig.Step();
    } else {
        holder = rig.rightGrabber;
        crate = &FloatingCrate(rig.grab, rig.hands->RightIndexPosition);
        rig.Pinch(Handedness::Right, 1, true);
        rig.Step(2);
    }
    // If the grab had failed, the checks after the switch would pass for the wrong reason, so the
    // test stops here.
    ASSERT_EQ(holder->HeldGrabbable.Get(), crate);

    rig.UseHands(toHands);
    rig.Step();
    // Letting go is checked from both ends: the grabber no longer refers to the crate, and the
    // crate no longer counts as held.
    EXPECT_FALSE(holder->Owner().ActiveInHierarchy());
    EXPECT_FALSE(holder->HeldGrabbable);
    EXPECT_FALSE(crate->BeingHeld);
}

INSTANTIATE_TEST_SUITE_P(Rows, MidGrabSwitch,
                         ::testing::Values(MidGrabRow{"ControllersToHands", true}, MidGrabRow{"HandsToControllers", false}),
                         RowName{});

// --- Fingertips ---

TEST(Fingertip, FollowsTheTrackedIndexTipBoneAndKeepsItWhileTheControllersAreUsed) {
    HandsRig rig(true);
    const Transform* leftTip = IndexTip(*rig.leftSkeleton);
    const Transform* rightTip = IndexTip(*rig.rightSkeleton);
    ASSERT_TRUE(leftTip && rightTip);
    // The system must refer to the skeleton's own bone, not to a copy of it, so the pointers are
    // compared. The positions are then expected to be exactly equal, without a tolerance.
    EXPECT_EQ(rig.hands->LeftIndexTransform.Get(), leftTip);
    EXPECT_EQ(rig.hands->RightIndexTransform.Get(), rightTip);
    EXPECT_EQ(rig.hands->LeftIndexPosition, leftTip->Position());
    EXPECT_EQ(rig.hands->RightIndexPosition, rightTip->Position());
    EXPECT_EQ(rig.player->GetIndexTipPosition(ControllerHand::Right), rightTip->Position());
    EXPECT_EQ(rig.leftGrabber->GetTransform().Position(), leftTip->Position()) << "the grabber sits on the tip";

    // Moving the hand up by 0.05 shows that the position is read anew in the frame and not just
    // once at the start.
    rig.PlaceHand(Handedness::Right, HandsRig::RIGHT_IN_VIEW + Vector3{0, 0.05f, 0});
    rig.Step();
    EXPECT_EQ(rig.hands->RightIndexPosition, rightTip->Position());
    const Vector3 last = rig.hands->RightIndexPosition;

    rig.UseHands(false);
    // The hand moves back down in the same frame as the controllers take over. Had the system
    // still read the bone, the stored position would differ from the last one by 0.05 in height.
    rig.PlaceHand(Handedness::Right, HandsRig::RIGHT_IN_VIEW);
    rig.Step();
    EXPECT_EQ(rig.hands->RightIndexPosition, last) << "kept while the controllers are in use";
}

TEST(Fingertip, AHandWhoseSkeletonHasNoBonesYetKeepsTheOriginAndNoTransform) {
    HandsRig rig;
    // Tracking is turned off before the new skeleton is created, so that skeleton gets no bones to
    // build from. It replaces the rig's own left skeleton in the system, while the right hand
    // stays as it was.
    rig.backend->Hand(Handedness::Left).tracked = false;
    SceneObject& unseen = rig.grab.world.Spawn("UnseenLeftHand");
    unseen.AddComponent<TrackedHand>();
    rig.hands->leftSkele = &unseen.AddComponent<HandSkeleton>();
    rig.UseHands(true);
    rig.Step(2);
    EXPECT_EQ(rig.hands->LeftIndexPosition, Vector3::Zero());
    EXPECT_FALSE(rig.hands->LeftIndexTransform);
    // The player's lookup gives the same origin, so a caller can't tell a hand without bones from
    // a fingertip at zero by the position alone. The empty transform is what marks the difference.
    EXPECT_EQ(rig.player->GetIndexTipPosition(ControllerHand::Left), Vector3::Zero());
    EXPECT_TRUE(rig.hands->RightIndexTransform) << "the other hand goes on";
}

// --- Pinches and the grabbers' force flags ---

struct PinchRow {
    const char* name;
    // Strength and the runtime's own pinch flag are separate inputs. The force flags follow the
    // strength, while the reported pinch follows the flag and also needs high confidence.
    float strength;
    bool runtimePinching;
    bool highConfidence;
    bool doPinchToGrab;
    bool pinching;
    bool forceGrab;
    bool forceRelease;
    friend void PrintTo(const PinchRow& row, std::ostream* out) { *out << row.name; }
};

class PinchThresholds : public ::testing::TestWithParam<PinchRow> {};

TEST_P(PinchThresholds, APinchAboveGrabForcesAGrabOneBelowReleaseForcesARelease) {
    const PinchRow& row = GetParam();
    for (const Handedness side : {Handedness::Left, Handedness::Right}) {
        const bool left = side == Handedness::Left;
        SCOPED_TRACE(left ? "left" : "right");
        // A new rig for each side keeps one hand's pinch from reaching the checks for the other.
        HandsRig rig(true);
        rig.hands->DoPinchToGrab = row.doPinchToGrab;
        rig.Pinch(side, row.strength, row.runtimePinching);
        rig.SetConfidence(side, static_cast<int>(HandFinger::Index), row.highConfidence);
        rig.Step();
        EXPECT_EQ(left ? rig.hands->IsLeftIndexPinching : rig.hands->IsRightIndexPinching, row.pinching);
        EXPECT_FLOAT_EQ(left ? rig.hands->LeftIndexPinchStrength : rig.hands->RightIndexPinchStrength, row.strength);
        EXPECT_EQ(left ? rig.hands->LeftHandConfidence : rig.hands->RightHandConfidence,
                  row.highConfidence ? TrackingConfidence::High : TrackingConfidence::Low);
        EXPECT_EQ(rig.TrackedGrabber(side)->ForceGrab, row.forceGrab);
        EXPECT_EQ(rig.TrackedGrabber(side)->ForceRelease, row.forceRelease);
    }
}

// Both bounds are strict: 0.61 grabs but 0.6 does not, and 0.09 releases but 0.1 does not. Low
// confidence at 0.9 clears the reported pinch, yet the grab is still forced. With DoPinchToGrab
// off, neither 0.9 nor 0 sets a flag.
INSTANTIATE_TEST_SUITE_P(
    Rows, PinchThresholds,
    ::testing::Values(PinchRow{"AbovePointSixGrabs", 0.61f, true, true, true, true, true, false},
                      PinchRow{"ExactlyPointSixDoesNotGrab", 0.6f, true, true, true, true, false, false},
                      PinchRow{"BetweenForcesNeither", 0.35f, false, true, true, false, false, false},
                      PinchRow{"ExactlyPointOneDoesNotRelease", 0.1f, false, true, true, false, false, false},
                      PinchRow{"BelowPointOneReleases", 0.09f, false, true, true, false, false, true},
                      PinchRow{"LowConfidenceStillReportsTheStrengthAndGrabs", 0.9f, true, false, true, false, true, false},
                      PinchRow{"DrawModeForcesNothingWhenStrong", 0.9f, true, true, false, true, false, false},
                      PinchRow{"DrawModeForcesNothingWhenOpen", 0, false, true, false, false, false, false}),
    RowName{});

// A pinch picks a crate up at the tip and carries it; between the thresholds the pinch forces
// nothing, so the grabber's own check decides (the grip of absent controllers is open: it lets
// go); below release it is forced open.
TEST(PinchGrab, APinchPicksUpAndCarriesAndLettingGoDropsIt) {
    // 0.05 is below the release bound of 0.1, and 0.4 lies between that and the grab bound of 0.6.
    // The crate must drop either way, though by different paths.
    for (const float middle : {0.05f, 0.4f}) {
        SCOPED_TRACE(middle);
        HandsRig rig(true);
        Grabbable& crate = FloatingCrate(rig.grab, rig.hands->RightIndexPosition);
        rig.Step();
        rig.Pinch(Handedness::Right, 0.3f, false);
        rig.Step(3);
        EXPECT_FALSE(crate.BeingHeld) << "a weak pinch does not grab";
        rig.Pinch(Handedness::Right, 0.9f, true);
        rig.Step();
        ASSERT_EQ(rig.rightGrabber->HeldGrabbable.Get(), &crate);
        // The hand moves 0.1 to the side while the pinch is held, and the crate has to stay held
        // over several frames of carrying.
        rig.PlaceHand(Handedness::Right, HandsRig::RIGHT_IN_VIEW + Vector3{0.1f, 0, 0});
        rig.Step(5);
        EXPECT_TRUE(crate.BeingHeld);
        EXPECT_EQ(rig.rightGrabber->GetTransform().Position(), rig.hands->RightIndexPosition);
        rig.Pinch(Handedness::Right, middle, false);
        rig.Step();
        EXPECT_FALSE(crate.BeingHeld);
    }
}

// --- The view cone ---

struct ConeRow {
    const char* name;
    float degrees;
    bool inView;
    friend void PrintTo(const ConeRow& row, std::ostream* out) { *out << row.name; }
};

class ViewCone : public ::testing::TestWithParam<ConeRow> {};

// The cone is measured at the grabber's place, not at the hand's, so the test can pick an angle by
// moving the grabber and leaving the hand where it is. The rows put the edge between 70 and 75
// degrees, on either side.
TEST_P(ViewCone, AHandCountsOnlyWithinAboutSeventyTwoDegreesOfTheView) {
    const ConeRow& row = GetParam();
    HandsRig rig(true);
    // A strong pinch in view sets the grab flag first. Without that, the later check could not
    // tell a flag that was kept from one that was never set.
    rig.Pinch(Handedness::Right, 0.9f, true);
    rig.Step();
    ASSERT_TRUE(rig.rightGrabber->ForceGrab);
    // The test reads the grabber, left where it was: put it there by hand.
    rig.rightGrabber->GetTransform().SetPosition(AtAngle(row.degrees));
    // The hand does not move again, so in view the grabber is expected to return to this very
    // position within one frame.
    const Vector3 tip = rig.hands->RightIndexPosition;
    rig.Step();
    EXPECT_EQ(rig.hands->IsRightIndexPinching, row.inView);
    EXPECT_FLOAT_EQ(rig.hands->RightIndexPinchStrength, row.inView ? 0.9f : 0.0f);
    EXPECT_EQ(rig.rightGrabber->GetTransform().Position(), row.inView ? tip : AtAngle(row.degrees))
        << "out of view the grabber stays";
    // At 75 degrees the strength reads 0, which is below 0.1 and sets the release flag, while the
    // earlier grab flag is left alone. Both flags are then set at once, so code that reads them
    // must not take them as opposites.
    EXPECT_TRUE(rig.rightGrabber->ForceGrab) << "in view forced by the pinch, out of view kept";
    EXPECT_EQ(rig.rightGrabber->ForceRelease, !row.inView) << "out of view the strength reads 0";
    EXPECT_TRUE(rig.hands->IsLeftIndexPinching == false && rig.hands->LeftIndexPinchStrength == 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewCone,
                         ::testing::Values(ConeRow{"Ahead", 0, true}, ConeRow{"SeventyDegrees", 70, true},
                                           ConeRow{"SeventyFiveDegrees", 75, false}, ConeRow{"Behind", 180, false},
                                           ConeRow{"LeftSeventyFive", -75, false}),
                         RowName{});

// A hand that leaves the view leaves its grabber at the last place inside; once that place is back
// in view (the head turns to it) the hand counts again and the grabber catches up with the tip.
TEST(ViewCone, AGrabberLeftBehindCountsAgainWhenItsPlaceComesBackIntoView) {
    HandsRig rig(true);
    Transform& head = *rig.player->mainCamera;
    // A strength of 0.05 leaves the grab flag off in the last frame in view, so a flag that comes
    // on later can be put down to the stronger pinch.
    rig.Pinch(Handedness::Right, 0.05f, false);
    rig.Step();
    const Vector3 seen = rig.rightGrabber->GetTransform().Position();
    // The head turns round and the hand goes to where it now looks, 0.4 along -z. The hand itself
    // is thus in front of the eyes, but the grabber is still behind them, and the grabber's place
    // decides.
    head.SetRotation(Quaternion::Euler(0, 180, 0));
    rig.PlaceHand(Handedness::Right, HandsRig::HEAD + Vector3{0, -0.2f, -0.4f});
    rig.Pinch(Handedness::Right, 0.9f, true);
    rig.Step(3);
    EXPECT_EQ(rig.rightGrabber->GetTransform().Position(), seen);
    EXPECT_FALSE(rig.rightGrabber->ForceGrab) << "kept from the last frame in view";
    EXPECT_FLOAT_EQ(rig.hands->RightIndexPinchStrength, 0);

    // Now the roles are reversed: the old place is ahead again while the hand is behind. One frame
    // is enough to read the pinch of 0.9 and move the grabber to the tip.
    head.SetRotation(Quaternion::Identity());
    rig.Step();
    EXPECT_FLOAT_EQ(rig.hands->RightIndexPinchStrength, 0.9f);
    EXPECT_EQ(rig.rightGrabber->GetTransform().Position(), rig.hands->RightIndexPosition);
    EXPECT_TRUE(rig.rightGrabber->ForceGrab);
}

// --- Grab poses ---

TEST(GrabPose, WithGrabPosesAFistGrabsAndAnOpenHandReleasesWithoutPinching) {
    HandsRig rig(true);
    // With pinching off and no pinch set, the finger poses are the only thing left that can drive
    // the force flags.
    rig.hands->DoPinchToGrab = false;
    rig.hands->useGrabPose = true;
    rig.hands->leftGrabPose = LoadShippedPose("LeftGrab");
    rig.hands->rightGrabPose = LoadShippedPose("RightGrab");
    ASSERT_TRUE(rig.hands->leftGrabPose && rig.hands->rightGrabPose);
    Grabbable& crate = FloatingCrate(rig.grab, rig.hands->RightIndexPosition);
    rig.Step();
    EXPECT_FALSE(rig.rightGrabber->ForceGrab);
    EXPECT_TRUE(rig.rightGrabber->ForceRelease && rig.leftGrabber->ForceRelease);

    rig.PoseHand(Handedness::Right, DesktopEmulatorBackend::FIST);
    rig.Step();
    EXPECT_TRUE(rig.rightGrabber->ForceGrab);
    EXPECT_FALSE(rig.rightGrabber->ForceRelease);
    EXPECT_TRUE(rig.leftGrabber->ForceRelease) << "each hand shows its own pose";

    // A default HandPose is the open hand, so opening the fist must turn both flags round in one
    // frame.
    rig.PoseHand(Handedness::Right, HandPose{});
    rig.Step();
    EXPECT_FALSE(rig.rightGrabber->ForceGrab);
    EXPECT_TRUE(rig.rightGrabber->ForceRelease);
    (void)crate;
}

// --- Layers on pause, resume and menu ---

struct LayerRow {
    const char* name;
    enum Action { Pause, Resume, LoadMenu, LoadLevel, LoadFreemode } action;
    // The layer expected while the system is enabled. When it is disabled, the renderers must keep
    // the layer they started on.
    int layer;
    friend void PrintTo(const LayerRow& row, std::ostream* out) { *out << row.name; }
};

class HandRendererLayers : public ::testing::TestWithParam<LayerRow> {};

TEST_P(HandRendererLayers, PauseAndTheMenuDrawTheHandsOnTheUILayerAndResumeBringsThemBack) {
    const LayerRow& row = GetParam();
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled: deaf to all of it");
        HandsRig rig;
        PauseUI& pause = rig.grab.world.SpawnWith<PauseUI>("PauseUI");
        // Each start differs from the layer that the action should give, except for the loads that
        // must change nothing. Resume therefore starts on the UI layer, as if the game were
        // paused.
        const int start = row.action == LayerRow::Resume ? Layers::UI : Layers::DEFAULT;
        rig.leftHandRenderer->Owner().SetLayer(start);
        rig.rightHandRenderer->Owner().SetLayer(start);
        rig.hands->SetEnabled(enabled);
        // Pause and resume go through the pause screen and the loads through the game state. No
        // step follows, so the layers have to change within the call itself.
        switch (row.action) {
            case LayerRow::Pause: pause.Show(); break;
            case LayerRow::Resume: pause.Hide(); break;
            case LayerRow::LoadMenu: rig.gameState->OnSceneLoadedFinish(State::Menu); break;
            case LayerRow::LoadLevel: rig.gameState->OnSceneLoadedFinish(State::Level); break;
            case LayerRow::LoadFreemode: rig.gameState->OnSceneLoadedFinish(State::Freemode); break;
        }
        const int expected = enabled ? row.layer : start;
        EXPECT_EQ(rig.leftHandRenderer->Owner().Layer(), expected);
        EXPECT_EQ(rig.rightHandRenderer->Owner().Layer(), expected);
    }
}

// Resume puts the renderers on the hand collider layer, not back on the default layer they have
// before a pause.
INSTANTIATE_TEST_SUITE_P(Rows, HandRendererLayers,
                         ::testing::Values(LayerRow{"Pause", LayerRow::Pause, Layers::UI},
                                           LayerRow{"Resume", LayerRow::Resume, Layers::HAND_COLLIDERS},
                                           LayerRow{"MenuLoad", LayerRow::LoadMenu, Layers::UI},
                                           LayerRow{"LevelLoadLeavesThem", LayerRow::LoadLevel, Layers::DEFAULT},
                                           LayerRow{"FreemodeLoadLeavesThem", LayerRow::LoadFreemode, Layers::DEFAULT}),
                         RowName{});

// --- Finger measures ---

TEST(BoneMeasures, AreWristDistancesTimesTheHandScaleOfBothHands) {
    HandsRig rig(true);
    // Only the left hand is scaled. A left fingertip 0.16 from the wrist would measure 0.16 * 1.25
    // = 0.2, while the right hand is expected to match its plain distances.
    rig.backend->Hand(Handedness::Left).handScale = 1.25f;
    rig.Step();
    const auto distance = [](const HandSkeleton& skeleton, int id) {
        return Vector3::Distance(skeleton.Bone(id)->Position(), skeleton.Bone(HandBone::WRIST_ROOT)->Position());
    };
    // The three measures of a finger run outwards: slot 0 is the bone numbered 2, slot 1 the bone
    // numbered 3 and slot 2 the tip.
    EXPECT_FLOAT_EQ(rig.hands->lHandIndex[2], distance(*rig.leftSkeleton, HandBone::INDEX_TIP) * 1.25f);
    EXPECT_FLOAT_EQ(rig.hands->rHandIndex[2], distance(*rig.rightSkeleton, HandBone::INDEX_TIP));
    EXPECT_FLOAT_EQ(rig.hands->rHandThumb[0], distance(*rig.rightSkeleton, HandBone::THUMB_2));
    EXPECT_FLOAT_EQ(rig.hands->rHandPinky[1], distance(*rig.rightSkeleton, HandBone::PINKY_3));
    EXPECT_FLOAT_EQ(rig.hands->rHandMiddle[2], distance(*rig.rightSkeleton, HandBone::MIDDLE_TIP));
    EXPECT_FLOAT_EQ(rig.hands->rHandRing[0], distance(*rig.rightSkeleton, HandBone::RING_2));
}

TEST(BoneMeasures, ALeftSkeletonWithoutAWristStopsTheMeasuringBeforeTheRightHand) {
    HandsRig rig;
    // The wrist is taken out of the backend's data before hands come into use, so that the
    // skeleton is built without it.
    std::vector<HandBonePose>& bones = rig.backend->Hand(Handedness::Left).bones;
    std::erase_if(bones, [](const HandBonePose& bone) { return bone.id == HandBone::WRIST_ROOT; });
    rig.UseHands(true);
    rig.Step();
    // The skeleton must have its other bones, or the zeros below would only show that it was
    // empty. The right measures stay at zero too, because the missing left wrist ends the
    // measuring for that frame.
    ASSERT_FALSE(rig.leftSkeleton->Bones().empty());
    EXPECT_EQ(rig.hands->lHandIndex, (HandTrackingSystem::FingerMeasures{0, 0, 0}));
    EXPECT_EQ(rig.hands->rHandIndex, (HandTrackingSystem::FingerMeasures{0, 0, 0}));
    EXPECT_TRUE(rig.hands->RightIndexTransform) << "the fingertips are not held up";
}

// --- Pose matching rules, on stored measures ---

struct MatchRuleRow {
    const char* name;
    // The pose to compare. A finger's values are checked in order against the measures of the
    // finger with the same name, and a finger marked untracked is passed over.
    std::vector<Finger> fingers;
    bool lowThumbConfidence;
    bool matches;
    friend void PrintTo(const MatchRuleRow& row, std::ostream* out) { *out << row.name; }
};

Finger Measured(const char* name, std::vector<float> bones, bool tracked = true) {
    Finger finger(name);
    finger.bones = std::move(bones);
    finger.tracked = tracked;
    return finger;
}

constexpr float S = 0.1f;
// A measure fits when it differs from the stored value by less than this. A stored 0.095 reaches
// up to 0.1, and a measure of exactly 0.1 is already outside.
constexpr float TOLERANCE = 0.005f;

class MatchRules : public ::testing::TestWithParam<MatchRuleRow> {};

// The right index measures (0.1, 0.1, 0.1), the thumb the same; nothing else moves them (no frame
// runs), so each row reads exactly these.
TEST_P(MatchRules, EveryTrackedFingerMustFitStrictlyWithHighConfidence) {
    const MatchRuleRow& row = GetParam();
    HandsRig rig;
    rig.hands->rHandIndex = {S, S, S};
    rig.hands->rHandThumb = {S, S, S};
    rig.SetConfidence(Handedness::Right, static_cast<int>(HandFinger::Thumb), !row.lowThumbConfidence);
    rig.Step();
    // Written again after the step, so that CheckPose reads these values whatever the frame did to
    // the measures.
    rig.hands->rHandIndex = {S, S, S};
    rig.hands->rHandThumb = {S, S, S};
    FingersPose pose;
    pose.fingers = row.fingers;
    EXPECT_EQ(rig.hands->CheckPose(&pose), row.matches);
}

// In the fitting row, 0.104 and 0.096 are each 0.004 from 0.1 and pass; 0.11 is 0.01 away and
// fails the whole pose. An unknown name fails even with no values to compare, whereas a known
// finger without values passes even at low confidence. A pose with no fingers has nothing to fail
// on and matches.
INSTANTIATE_TEST_SUITE_P(
    Rows, MatchRules,
    ::testing::Values(
        MatchRuleRow{"NoFingersMatches", {}, false, true},
        MatchRuleRow{"AllUntrackedMatches", {Measured("Index", {1, 1, 1}, false), Measured("Bogus", {1}, false)}, false, true},
        MatchRuleRow{"FittingIndexMatches", {Measured("Index", {S + 0.004f, S - 0.004f, S})}, false, true},
        MatchRuleRow{"FewerValuesCompareFewerMeasures", {Measured("Index", {S})}, false, true},
        MatchRuleRow{"UpperBoundIsStrict", {Measured("Index", {S - TOLERANCE})}, false, false},
        MatchRuleRow{"LowerBoundIsStrict", {Measured("Index", {S + TOLERANCE})}, false, false},
        MatchRuleRow{"OneMeasureOffFails", {Measured("Index", {S, S, S + 0.01f})}, false, false},
        MatchRuleRow{"NameInOtherCaseFails", {Measured("index", {S, S, S})}, false, false},
        MatchRuleRow{"UnknownNameFailsTheWholePose", {Measured("Index", {S}), Measured("Wrist", {})}, false, false},
        MatchRuleRow{"LowConfidenceFails", {Measured("Thumb", {S, S, S})}, true, false},
        MatchRuleRow{"EmptyBonesSkipTheConfidence", {Measured("Thumb", {})}, true, true}),
    RowName{});

TEST(MatchRules, APoseForTheLeftHandReadsTheLeftMeasuresAndNoPoseNeverMatches) {
    HandsRig rig;
    FingersPose pose;
    pose.hand = FingerHand::Left;
    pose.fingers = {Measured("Index", {S})};
    // The right measures fit the pose, yet it must not match: the pose is marked for the left
    // hand, whose measures are filled in only afterwards.
    rig.hands->rHandIndex = {S, S, S};
    EXPECT_FALSE(rig.hands->CheckPose(&pose));
    rig.hands->lHandIndex = {S, S, S};
    EXPECT_TRUE(rig.hands->CheckPose(&pose));
    EXPECT_FALSE(rig.hands->CheckPose(nullptr));
}

TEST(CatchPose, RecordsTheHandsMeasuresAsAPoseThatMatchesIt) {
    HandsRig rig(true);
    rig.PoseHand(Handedness::Left, DesktopEmulatorBackend::POINT_THUMB_UP);
    rig.Step();
    // Passing false records the left hand. The same pose object is returned and kept in the
    // system's pose field, so a change to one shows in the other.
    const std::shared_ptr<FingersPose> caught = rig.hands->CatchPose(false);
    EXPECT_EQ(rig.hands->pose, caught);
    EXPECT_EQ(caught->hand, FingerHand::Left);
    ASSERT_EQ(caught->fingers.size(), 5u);
    EXPECT_EQ(caught->fingers[1].name, "Index");
    EXPECT_FLOAT_EQ(caught->fingers[1].bones[2], rig.hands->lHandIndex[2]);
    // A pose caught from the current measures has to match them at once. After the hand opens and
    // a frame renews the measures, it must not match any more, which shows that it holds recorded
    // values and not live ones.
    EXPECT_TRUE(rig.hands->CheckPose(caught.get()));
    rig.PoseHand(Handedness::Left, HandPose{});
    rig.Step();
    EXPECT_FALSE(rig.hands->CheckPose(caught.get()));
}

// --- Single instance ---

TEST(Instance, ASecondSystemRemovesItselfButNotItsObjectAndTheFirstIsFound) {
    HandsRig rig;
    EXPECT_EQ(HandTrackingSystem::Instance(), rig.hands);
    SceneObject& other = rig.grab.world.Spawn("OtherRig");
    other.AddComponent<HandTrackingSystem>();
    // The second system is given a frame before the checks. Only the component may go: its object
    // belongs to someone else and has to stay alive, and the shared instance must still be the
    // first one.
    rig.Step();
    EXPECT_EQ(other.GetComponent<HandTrackingSystem>(), nullptr);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(HandTrackingSystem::Instance(), rig.hands);
}

}  // namespace
}  // namespace ballpoint
