#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/FingersPose.h"
#include "handtracking/HandTrackingSystem.h"
#include "handtracking/PlayerTeleportHandTracking.h"
#include "rig/PlayerGravity.h"
#include "rig/SmoothLocomotion.h"
#include "tests/handtracking/HandsRig.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// The rig world's rig on a floor with the pose teleport in place of the base teleport, the shipped
// teleport poses (left hand) and a hand-tracking system measuring both tracked hands. The level left
// hand throws the arc about 3.7 m ahead, onto the floor.
struct PoseTeleportRig : RigWorld {
    PoseTeleportRig() {
        Floor();
        gravity->GravityEnabled = true;
        locomotion->SetEnabled(false);
        teleport->SetEnabled(false);
        poseTeleport = &root->AddComponent<PlayerTeleportHandTracking>();
        poseTeleport->TeleportLine = teleport->TeleportLine;
        poseTeleport->TeleportBeginTransform = teleport->TeleportBeginTransform;
        poseTeleport->TeleportBeginTransformAlt = teleport->TeleportBeginTransformAlt;
        poseTeleport->TeleportDestination = teleport->TeleportDestination;
        poseTeleport->TeleportMarker = teleport->TeleportMarker;
        poseTeleport->CollisionLayers = teleport->CollisionLayers;
        poseTeleport->ValidLayers = teleport->ValidLayers;
        poseTeleport->teleportEnabled = true;
        poseTeleport->teleportPoseKeyDown = LoadShippedPose("TeleportKeyDown");
        poseTeleport->teleportPoseKeyUp = LoadShippedPose("TeleportKeyUp");

        SceneObject& system = World().Spawn("HandTracking");
        system.SetActive(false);
        hands = &system.AddComponent<HandTrackingSystem>();
        for (const Handedness side : {Handedness::Left, Handedness::Right}) {
            SceneObject& hand = World().Spawn(side == Handedness::Left ? "LeftHand" : "RightHand");
            TrackedHand& tracked = hand.AddComponent<TrackedHand>();
            tracked.handedness = side;
            hand.AddComponent<HandSkeleton>().handedness = side;
            (side == Handedness::Left ? hands->LeftHand : hands->RightHand) = &tracked;
            Xr().SetHandTracked(side, true);
        }
        system.SetActive(true);
        Step(10);
    }

    void UseHands(bool tracked) {
        Xr().State().runtime.activeController = tracked ? RuntimeController::Hands : RuntimeController::Touch;
    }
    void Show(const HandPose& shape) { Xr().PoseHand(Handedness::Left, shape); }
    void Open() { Show(HandPose{}); }
    Vector3 Body() const { return root->GetTransform().Position(); }
    bool LineShown() const { return line->IsEnabled(); }

    PlayerTeleportHandTracking* poseTeleport = nullptr;
    HandTrackingSystem* hands = nullptr;
};

const HandPose& AIM = DesktopEmulatorBackend::POINT_THUMB_UP;
const HandPose& RELEASE = DesktopEmulatorBackend::POINT_THUMB_DOWN;

// Grace: aiming lasts a period after the key-down pose is seen, whatever the hand does meanwhile;
// at its end a hand that no longer shows the pose stops the aim and turns the base teleport off.
TEST(PoseTeleport, TheKeyDownPoseAimsForAGracePeriodAndItsAbsenceAtTheEndStopsIt) {
    PoseTeleportRig rig;
    rig.UseHands(true);
    rig.Open();
    rig.Step(3);
    EXPECT_FALSE(rig.poseTeleport->aimingTeleport);
    EXPECT_FALSE(rig.poseTeleport->teleportActive);

    rig.Show(AIM);
    rig.Step(3);
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport);
    EXPECT_TRUE(rig.poseTeleport->teleportActive);
    EXPECT_TRUE(rig.poseTeleport->graceRoutine.IsRunning());
    EXPECT_TRUE(rig.LineShown());

    rig.Open();
    rig.StepSeconds(0.5);
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport) << "within the grace period";
    rig.StepSeconds(0.6);
    EXPECT_FALSE(rig.poseTeleport->teleportActive);
    EXPECT_FALSE(rig.poseTeleport->graceRoutine.IsRunning());
    EXPECT_FALSE(rig.poseTeleport->teleportationEnabled) << "the base teleport is switched off";
    EXPECT_FALSE(rig.poseTeleport->aimingTeleport);
    EXPECT_FALSE(rig.LineShown());
}

// Held: the pose still shown at the end of a period keeps the aim on, and the next frame starts
// another period.
TEST(PoseTeleport, APoseStillShownAtTheEndOfAPeriodKeepsAimingPeriodByPeriod) {
    PoseTeleportRig rig;
    rig.UseHands(true);
    rig.Show(AIM);
    rig.Step();
    rig.StepSeconds(rig.poseTeleport->timeBetweenPoses * 2.5);
    EXPECT_TRUE(rig.poseTeleport->teleportActive);
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport);
    EXPECT_TRUE(rig.poseTeleport->teleportationEnabled);
    EXPECT_TRUE(rig.poseTeleport->graceRoutine.IsRunning()) << "a new period began";
}

// Release: the key-up pose teleports to the aimed landing, but not twice within a second, nor in
// the first second of the game.
TEST(PoseTeleport, TheKeyUpPoseTeleportsAtMostOnceASecondAndNotInTheFirstSecond) {
    PoseTeleportRig rig;
    rig.UseHands(true);
    rig.Show(AIM);
    rig.Step(6);
    ASSERT_TRUE(rig.poseTeleport->validTeleport);
    const Vector3 start = rig.Body();
    ASSERT_LE(rig.World().GameTime(), 1.0);
    rig.Show(RELEASE);
    rig.Step();
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport) << "no release in the first second";
    EXPECT_EQ(rig.poseTeleport->lastTeleport, 0);

    rig.Show(AIM);
    rig.StepSeconds(1.0);
    ASSERT_GT(rig.World().GameTime(), 1.0);
    rig.Show(RELEASE);
    rig.Step();
    const float released = rig.poseTeleport->lastTeleport;
    EXPECT_GT(released, 1.0f);
    EXPECT_FALSE(rig.poseTeleport->aimingTeleport);
    rig.StepSeconds(0.5);
    EXPECT_GT(rig.Body().z - start.z, 3.0f) << "moved to the landing ahead";

    const Vector3 landed = rig.Body();
    rig.Show(AIM);
    rig.Step(6);
    rig.Show(RELEASE);
    rig.Step();
    EXPECT_EQ(rig.poseTeleport->lastTeleport, released) << "within a second of the last one";
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport);
    rig.Show(AIM);
    rig.StepSeconds(0.6);
    rig.Show(RELEASE);
    rig.Step();
    EXPECT_GT(rig.poseTeleport->lastTeleport, released + 1.0f) << "once the second has passed";
    rig.StepSeconds(0.5);
    EXPECT_GT(rig.Body().z - landed.z, 3.0f);
}

// With the controllers the base's stick teleport works, under this component's own switch; after a
// grace period that ended without the pose, the base's switch keeps it off until enabled again.
TEST(PoseTeleport, WithControllersTheStickTeleportsSubjectToBothSwitches) {
    PoseTeleportRig rig;
    rig.poseTeleport->teleportEnabled = false;
    rig.SetLeftStick({0, 1});
    rig.Step(3);
    EXPECT_FALSE(rig.poseTeleport->aimingTeleport);
    rig.poseTeleport->teleportEnabled = true;
    rig.Step(3);
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport);
    const Vector3 start = rig.Body();
    rig.SetLeftStick({});
    rig.Step();
    rig.StepSeconds(0.5);
    EXPECT_GT(rig.Body().z - start.z, 3.0f);

    rig.UseHands(true);
    rig.Show(AIM);
    rig.Step();
    rig.Open();
    rig.StepSeconds(rig.poseTeleport->timeBetweenPoses + 0.1);
    ASSERT_FALSE(rig.poseTeleport->teleportationEnabled);
    rig.UseHands(false);
    rig.SetLeftStick({0, 1});
    rig.Step(3);
    EXPECT_FALSE(rig.poseTeleport->aimingTeleport);
    rig.poseTeleport->EnableTeleportation();
    rig.Step(3);
    EXPECT_TRUE(rig.poseTeleport->aimingTeleport);
}

}  // namespace
}  // namespace ballpoint
