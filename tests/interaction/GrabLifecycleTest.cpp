/*
 * Checks how a hold starts, which grab point it uses, how it ends and whether the held object
 * keeps up when the player moves. Two parameterized suites run one test body over a table of
 * actions: one ends a hold from the object's or the hand's side, the other moves the whole rig and
 * compares the object's offset from the hand before and after. Some tests close the grip and let a
 * step make the grab, others call GrabGrabbable so that the moment of the grab is fixed. Points
 * and Rig are the shared set-ups for grab points and for moving players.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "interaction/GrabPoint.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/PlayerRotation.h"
#include "rig/PlayerTeleport.h"
#include "rig/SmoothLocomotion.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

using Hand = ControllerHand;

// One way to end a hold, with what should be left of the two sides. The flags speak of the
// Grabbable and Grabber components, not of their objects.
struct EndRow {
    const char* name;
    std::function<void(Grabber&, Grabbable&)> end;
    bool objectSurvives;
    bool handSurvives;
};

class EndMidGrab : public testing::TestWithParam<EndRow> {};

TEST_P(EndMidGrab, TheHoldEndsCleanlyWhenEitherSideGoes) {
    const EndRow& row = GetParam();
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::PhysicsJoint);
    // These turn false when their target is destroyed, which the plain references above cannot
    // show.
    Ref<Grabber> handRef(&hand);
    Ref<Grabbable> crateRef(&crate);
    w.Step();
    // Hand and crate share a position, so closing the grip is enough to take hold.
    w.Grip(Hand::Right, 1);
    w.Step(3);
    ASSERT_TRUE(crate.BeingHeld);
    row.end(hand, crate);
    w.Step(3);
    // Fatal on purpose: the checks below go through plain references, which must not be touched
    // once their target is gone.
    ASSERT_EQ(static_cast<bool>(crateRef), row.objectSurvives);
    ASSERT_EQ(static_cast<bool>(handRef), row.handSurvives);
    // A crate that outlives the hold has to be back in its idle state, whichever side ended it: no
    // holder, no ticking, and gravity on again.
    if (row.objectSurvives) {
        EXPECT_FALSE(crate.BeingHeld);
        EXPECT_TRUE(crate.HeldByGrabbers().empty());
        EXPECT_FALSE(crate.IsTicking());
        EXPECT_TRUE(crate.GetComponent<RigidBody>()->UseGravity());
    }
    if (row.handSurvives) {
        EXPECT_FALSE(hand.HoldingItem());
    }
}

// GrabberDestroyed removes just the component and leaves the hand object, HandObjectDestroyed
// removes the object with it; the grabber is gone in both. Switching off or deactivating keeps
// both sides alive but must still end the hold.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndMidGrab,
    testing::Values(EndRow{"ObjectDestroyed", [](Grabber&, Grabbable& c) { Destroy(c.Owner()); }, false, true},
                    EndRow{"GrabbableSwitchedOff", [](Grabber&, Grabbable& c) { c.SetEnabled(false); }, true, true},
                    EndRow{"ObjectDeactivated", [](Grabber&, Grabbable& c) { c.Owner().SetActive(false); }, true, true},
                    EndRow{"GrabberDestroyed", [](Grabber& h, Grabbable&) { Destroy(h); }, true, false},
                    EndRow{"HandObjectDestroyed", [](Grabber& h, Grabbable&) { Destroy(h.Owner()); }, true, false},
                    EndRow{"HandObjectDeactivated", [](Grabber& h, Grabbable&) { h.Owner().SetActive(false); }, true,
                           true}),
    RowName{});

TEST(Ticking, AnIdleGrabbableDoesNoWorkAndAHeldOneDoes) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0});
    w.Step();
    EXPECT_FALSE(crate.IsTicking());
    // No step is made between the calls and the checks, so ticking has to change within the grab
    // and the release themselves.
    hand.GrabGrabbable(&crate);
    EXPECT_TRUE(crate.IsTicking());
    hand.TryRelease();
    EXPECT_FALSE(crate.IsTicking());
}

// Two grab points 5 cm either side of the crate's centre along x.
struct Points {
    // Members are initialized in the order they are declared, so the world has to come before the
    // hand and the crate made in it.
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic, 0.1f, [](Grabbable& g) {
        g.GetComponent<RigidBody>()->SetKinematic(true);
        // Differs from the pose given to the right point below, so a test can tell that it was put
        // back after the release.
        g.CustomHandPose = HandPoseId::Rock;
    });
    GrabPoint* left = nullptr;
    GrabPoint* right = nullptr;
    Points() {
        // The hand stays closed from here on.
        w.Grip(ControllerHand::Right, 1);
        // Left goes into the list before right, and the tie between them is decided by that order.
        left = &Point("LeftPoint", {-0.05f, 0, 0});
        right = &Point("RightPoint", {0.05f, 0, 0});
    }
    GrabPoint& Point(const char* name, Vector3 local) {
        SceneObject& point = w.world.Spawn(name, &crate.GetTransform());
        point.GetTransform().SetLocalPosition(local);
        // The crate lists the points' transforms, not their GrabPoint components, which is why the
        // tests compare GetClosestGrabPoint with transforms.
        crate.GrabPoints.emplace_back(&point.GetTransform());
        return point.AddComponent<GrabPoint>();
    }
};

TEST(GrabPoints, OfTwoEquallyDistantPointsTheLaterWinsAndHandValidityCounts) {
    Points p;
    // The hand is at the crate's centre, 0.05 from both points, so distance cannot decide.
    EXPECT_EQ(p.crate.GetClosestGrabPoint(&p.hand), &p.right->GetTransform());
    p.right->RightHandIsValid = false;
    EXPECT_EQ(p.crate.GetClosestGrabPoint(&p.hand), &p.left->GetTransform());
    // The right point is still barred to right hands here; it wins again because a hand without a
    // side skips that test.
    p.hand.HandSide = Hand::None;
    EXPECT_EQ(p.crate.GetClosestGrabPoint(&p.hand), &p.right->GetTransform()) << "no hand accepts every point";
}

TEST(GrabPoints, APointWithALimitIsTakenOnlyWithinItsAngle) {
    Points p;
    // The point is now 90 degrees away from the unturned hand. A limit of 45 rules it out although
    // it would win the tie, while 360 lets any angle through.
    p.right->GetTransform().SetLocalEulerAngles({0, 90, 0});
    p.right->MaxDegreeDifferenceAllowed = 45;
    EXPECT_EQ(p.crate.GetClosestGrabPoint(&p.hand), &p.left->GetTransform());
    p.right->MaxDegreeDifferenceAllowed = 360;
    EXPECT_EQ(p.crate.GetClosestGrabPoint(&p.hand), &p.right->GetTransform());
}

TEST(GrabPoints, ASnapGrabPutsTheChosenPointIntoTheHandAndShowsItsPose) {
    Points p;
    p.crate.GrabMechanic = GrabType::Snap;
    p.right->HandPose = HandPoseId::PistolGrip;
    // Now 0.15 from the right point and 0.25 from the left, so the right one is chosen by distance
    // and not by order.
    p.hand.GetTransform().SetPosition({0.2f, 1, 0});
    p.w.Step();
    p.hand.GrabGrabbable(&p.crate);
    EXPECT_EQ(p.crate.ActiveGrabPoint.Get(), p.right);
    EXPECT_EQ(p.crate.CustomHandPose, HandPoseId::PistolGrip);
    EXPECT_EQ(static_cast<int>(HandPoseId::PistolGrip), 50);
    // Within journeyLength / GrabSpeed seconds.
    p.w.StepSeconds(0.15 / 15 + 0.05);
    // The point arrives at the hand, not the crate's origin, which ends up 0.05 short of it at x =
    // 0.15.
    EXPECT_TRUE(Near(p.right->GetTransform().Position(), {0.2f, 1, 0}, 0.002f));
    p.hand.TryRelease();
    EXPECT_EQ(p.crate.CustomHandPose, HandPoseId::Rock) << "the authored pose comes back";
}

TEST(GrabPoints, WithoutPointsASnapBringsTheOriginToTheHand) {
    GrabWorld w;
    // The reach of 0.3 takes in the crate, which starts 0.1 away.
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0}, 0.3f);
    Grabbable& crate = w.Crate("Crate", {0.1f, 1, 0}, GrabPhysics::Kinematic);
    crate.GrabMechanic = GrabType::Snap;
    hand.GetTransform().SetLocalEulerAngles({0, 30, 0});
    w.Grip(Hand::Right, 1);
    w.Step();
    hand.GrabGrabbable(&crate);
    // Checked before any step: the grab call itself has to undo the 30 degree turn given to the
    // hand above.
    EXPECT_TRUE(Quaternion::Approximately(hand.GetTransform().LocalRotation(), Quaternion::Identity()));
    w.StepSeconds(0.2);
    EXPECT_TRUE(Near(crate.GetTransform().Position(), {0, 1, 0}, 0.002f));
}

// A rig moved by code: its root carries the capsule, the teleport, the turn and the locomotion;
// the hand is a child of the root.
struct Rig {
    GrabWorld w;
    SceneObject& root = w.world.Spawn("Rig");
    Grabber* hand = nullptr;
    Grabbable* crate = nullptr;
    explicit Rig(GrabPhysics physics, bool parentToHands = false) {
        root.GetTransform().SetPosition({0, 0, 0});
        CharacterCapsule& capsule = root.AddComponent<CharacterCapsule>();
        root.AddComponent<PlayerTeleport>().controller = &capsule;
        root.AddComponent<PlayerRotation>();
        root.AddComponent<SmoothLocomotion>().characterController = &capsule;
        hand = &w.Hand(Hand::Right, {0.2f, 1, 0.3f});
        // The root stands unturned at the origin, so the hand's place is the same in world and
        // local terms. From here on it goes wherever the root goes.
        hand->GetTransform().SetParent(&root.GetTransform(), true);
        crate = &w.Crate("Crate", {0.2f, 1, 0.3f}, physics);
        // Set before the grab, so that the grab is made with it.
        crate->ParentToHands = parentToHands;
        w.Grip(Hand::Right, 1);
        w.Step();
        hand->GrabGrabbable(crate);
        // Half a second for the crate to settle in the hand, so that the offset taken before a
        // move is a steady one.
        w.StepSeconds(0.5);
    }
    // Measured in world axes, so it does not turn with the rig.
    Vector3 Offset() const { return crate->GetTransform().Position() - hand->GetTransform().Position(); }
};

struct TravelRow {
    const char* name;
    GrabPhysics physics;
    std::function<void(Rig&)> move;
    // Has a default so that most rows can leave it out.
    bool parentToHands = false;
};

class TravelWithThePlayer : public testing::TestWithParam<TravelRow> {};

TEST_P(TravelWithThePlayer, TheHeldObjectIsInTheHandRightAfterTheMove) {
    Rig rig(GetParam().physics, GetParam().parentToHands);
    const Vector3 before = rig.Offset();
    // The offset must be close to zero for the comparison to hold after a turn: a large one would
    // swing round with the rig and differ even if the crate had kept its place in the hand.
    ASSERT_LT(before.Magnitude(), 0.01f);
    GetParam().move(rig);
    // Snap turn and smooth move make no step before this check, so the crate has to be carried
    // along within the same call.
    EXPECT_TRUE(Near(rig.Offset(), before, 0.01f)) << "no lag behind the hand";
    EXPECT_TRUE(rig.crate->BeingHeld);
    EXPECT_FALSE(rig.crate->IsLocked());
}

void Teleport(Rig& rig) {
    rig.root.GetComponent<PlayerTeleport>()->TeleportPlayer({3, 0, 2}, Quaternion::Euler(0, 90, 0));
    // The teleport waits for its delay, then moves within one frame.
    for (int i = 0; i < 30 && rig.root.GetTransform().Position().x < 1; ++i) rig.w.Step();
    ASSERT_GT(rig.root.GetTransform().Position().x, 1.0f);
}
void SnapTurn(Rig& rig) {
    rig.root.GetComponent<PlayerRotation>()->DoSnapRotation(1);
    // One snap from a rig facing 0 degrees is 45 degrees.
    ASSERT_NEAR(rig.root.GetTransform().EulerAngles().y, 45, 0.01f);
}
void SmoothMove(Rig& rig) { rig.root.GetComponent<SmoothLocomotion>()->MoveCharacter({0.3f, 0, 0}); }

// The last two rows repeat kinematic moves with the crate parented to the hand, where it is
// carried in another way.
INSTANTIATE_TEST_SUITE_P(
    Moves, TravelWithThePlayer,
    testing::Values(TravelRow{"TeleportVelocity", GrabPhysics::Velocity, Teleport},
                    TravelRow{"TeleportFixedJoint", GrabPhysics::FixedJoint, Teleport},
                    TravelRow{"SnapTurnPhysicsJoint", GrabPhysics::PhysicsJoint, SnapTurn},
                    TravelRow{"SnapTurnKinematic", GrabPhysics::Kinematic, SnapTurn},
                    TravelRow{"SmoothMoveVelocity", GrabPhysics::Velocity, SmoothMove},
                    TravelRow{"SmoothMoveKinematic", GrabPhysics::Kinematic, SmoothMove},
                    TravelRow{"SmoothMoveKinematicInTheHand", GrabPhysics::Kinematic, SmoothMove, true},
                    TravelRow{"SnapTurnKinematicInTheHand", GrabPhysics::Kinematic, SnapTurn, true}),
    RowName{});

TEST(TravelWithThePlayerAfterRelease, ADroppedObjectNoLongerFollowsTheRig) {
    Rig rig(GrabPhysics::Velocity);
    rig.hand->TryRelease();
    const Vector3 at = rig.crate->GetTransform().Position();
    // No step follows the release, so gravity has no time to move the crate and any shift would
    // come from the rig.
    SmoothMove(rig);
    EXPECT_TRUE(Near(rig.crate->GetTransform().Position(), at, 1e-4f));
}

}  // namespace
}  // namespace ballpoint
