/*
 * Exercises grabbing at a distance: which items the remote volume reports, which of them becomes
 * the candidate, and how a gripped candidate flies to the hand. The volume's RemoteGrabber passes
 * its finds to the hand's GrabbablesInTrigger, whose lists the tests read. A few steps must run
 * after the scene is set up, so that the triggers have reported before the grip closes. A flight
 * then ends by arrival, by timeout or by the hand opening. The last test covers direct reach, with
 * a collider that stands for its parent's grabbable.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Layers.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbableChild.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/Grabber.h"
#include "interaction/RemoteGrabber.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

using Hand = ControllerHand;

// A right hand at (0, 1, 0) whose remote volume reaches 3 m ahead along z. Its own reach is tiny,
// so that a flying item is not caught by it before it arrives.
struct RemoteReach {
    GrabWorld w;
    // Initialised from w, so it has to stay declared after it.
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0}, 0.001f);
    RemoteReach() {
        SceneObject& volume = w.world.Spawn("RemoteVolume");
        volume.GetTransform().SetPosition({0, 1, 1.5f});
        volume.AddComponent<RigidBody>().SetKinematic(true);
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        // Centred at z = 1.5, the box spans z from 0 to 3 and 0.25 to either side of the hand's
        // line.
        box.SetSize({0.5f, 0.5f, 3});
        box.SetTrigger(true);
        volume.AddComponent<RemoteGrabber>().ParentGrabber = hand.GetComponent<GrabbablesInTrigger>();
    }
    Grabbable& Item(Vector3 position) {
        Grabbable& item = w.Crate("Item", position, GrabPhysics::Velocity, 0.05f);
        item.RemoteGrabbable = true;
        // Without gravity the item stays at the distance the test gave it while the triggers
        // settle.
        item.GetComponent<RigidBody>()->SetUseGravity(false);
        return item;
    }
    const GrabbablesInTrigger& Reach() const { return *hand.GetComponent<GrabbablesInTrigger>(); }
};

struct DistanceRow {
    const char* name;
    float distance;
    bool candidate;
};

class RemoteDistance : public testing::TestWithParam<DistanceRow> {};

// Being in the volume and being a candidate are separate: at 2.5 m the item is still listed as
// valid, but it is not the closest remote grabbable. At 2.0 m it is still taken.
TEST_P(RemoteDistance, ARemoteGrabbableIsACandidateWithinItsRemoteGrabDistance) {
    RemoteReach r;
    Grabbable& item = r.Item({0, 1, GetParam().distance});
    r.w.Step(2);
    EXPECT_EQ(r.Reach().ValidRemoteGrabbables.size(), 1u);
    EXPECT_EQ(r.Reach().ClosestRemoteGrabbable.Get() == &item, GetParam().candidate);
}

INSTANTIATE_TEST_SUITE_P(Distances, RemoteDistance,
                         testing::Values(DistanceRow{"AtTheLimit", 2.0f, true}, DistanceRow{"Beyond", 2.5f, false},
                                         DistanceRow{"Near", 1.0f, true}),
                         RowName{});

TEST(RemoteGrab, OnlyRemoteGrabbablesAreReportedAndOneInReachWins) {
    RemoteReach r;
    Grabbable& remote = r.Item({0, 1, 1});
    // Inside the volume as well, but without the RemoteGrabbable flag, so the list must stay at
    // one entry.
    Grabbable& plain = r.w.Crate("Plain", {0, 1, 1.5f}, GrabPhysics::Velocity, 0.05f);
    plain.GetComponent<RigidBody>()->SetUseGravity(false);
    r.w.Step(2);
    ASSERT_EQ(r.Reach().ValidRemoteGrabbables.size(), 1u);
    EXPECT_EQ(r.Reach().ClosestRemoteGrabbable.Get(), &remote);
    // An item at the hand itself clears the remote candidate, although the remote one has not
    // moved and is still in the volume.
    Grabbable& inHand = r.w.Crate("InHand", {0, 1, 0.01f}, GrabPhysics::Velocity, 0.05f);
    inHand.GetComponent<RigidBody>()->SetUseGravity(false);
    r.w.Step(2);
    EXPECT_EQ(r.Reach().ClosestGrabbable.Get(), &inHand);
    EXPECT_EQ(r.Reach().ClosestRemoteGrabbable.Get(), nullptr);
}

TEST(RemoteGrab, TheItemFliesToTheHandAndIsHeldOnArrival) {
    RemoteReach r;
    Grabbable& item = r.Item({0, 1, 1.5f});
    r.w.Step(2);
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    ASSERT_TRUE(r.hand.RemoteGrabbingItem());
    EXPECT_TRUE(item.RemoteGrabbing());
    EXPECT_TRUE(item.GetComponent<RigidBody>()->IsKinematic()) << "it flies as a kinematic body";
    EXPECT_FALSE(item.BeingHeld);
    // Each frame covers GrabSpeed / 72 of the way, the last 3 cm at once.
    int frames = 0;
    // The cap of 100 keeps a flight that never arrives from hanging the test; the bounds below
    // then report it.
    while (!item.BeingHeld && frames < 100) {
        r.w.Step();
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 20);
    EXPECT_TRUE(item.BeingHeld);
    EXPECT_FALSE(r.hand.RemoteGrabbingItem());
    EXPECT_EQ(r.hand.HeldGrabbable.Get(), &item);
    EXPECT_FALSE(item.GetComponent<RigidBody>()->IsKinematic()) << "back to the body it had";
    r.w.StepSeconds(0.5);
    EXPECT_TRUE(Near(item.GetTransform().Position(), {0, 1, 0}, 0.003f)) << "held in the hand";
}

TEST(RemoteGrab, AFlightThatHasNotArrivedAfterFiveSecondsIsAbandoned) {
    RemoteReach r;
    Grabbable& item = r.Item({0, 1, 1.5f});
    // At this speed a frame covers 0.01 / 72 of the way. The 360 frames of five seconds add up to
    // about 5%, some 7 cm of the 1.5 m, so the item cannot arrive before the time limit.
    item.GrabSpeed = 0.01f;
    // Set to something other than Discrete, so that the change made by the flight can be seen
    // afterwards.
    item.GetComponent<RigidBody>()->SetCollisionDetection(CollisionDetectionMode::ContinuousDynamic);
    r.w.Step(2);
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    ASSERT_TRUE(r.hand.RemoteGrabbingItem());
    // 4.9 s and then 0.2 s more bracket the five-second limit without depending on the exact
    // frame.
    r.w.StepSeconds(4.9);
    EXPECT_TRUE(r.hand.RemoteGrabbingItem());
    r.w.StepSeconds(0.2);
    EXPECT_FALSE(r.hand.RemoteGrabbingItem());
    EXPECT_FALSE(item.RemoteGrabbing());
    const RigidBody& body = *item.GetComponent<RigidBody>();
    EXPECT_FALSE(body.IsKinematic()) << "the creation flag comes back";
    EXPECT_EQ(body.CollisionDetection(), CollisionDetectionMode::Discrete) << "the flight's detection mode stays";
    EXPECT_FALSE(item.IsTicking());
}

TEST(RemoteGrab, OpeningTheHandAbandonsTheFlight) {
    RemoteReach r;
    Grabbable& item = r.Item({0, 1, 1.5f});
    r.w.Step(2);
    r.w.Grip(Hand::Right, 1);
    // The flight over the same 1.5 m takes at least ten frames in the arrival test, so after three
    // the item is still on its way.
    r.w.Step(3);
    r.w.Grip(Hand::Right, 0);
    r.w.Step();
    EXPECT_FALSE(r.hand.RemoteGrabbingItem());
    EXPECT_FALSE(item.RemoteGrabbing());
    EXPECT_FALSE(item.BeingHeld);
}

}  // namespace
}  // namespace ballpoint

namespace ballpoint {
namespace {

// Same item and place as the Near distance row, which does become a candidate; only the layer
// differs.
TEST(RemoteGrab, ObjectsOnTheIgnoreRaycastLayerAreNotReported) {
    RemoteReach r;
    Grabbable& item = r.Item({0, 1, 1});
    item.Owner().SetLayer(Layers::IGNORE_RAYCAST);
    r.w.Step(2);
    EXPECT_TRUE(r.Reach().ValidRemoteGrabbables.empty());
}

TEST(Reach, AColliderWithAGrabbableChildStandsForItsParentsGrabbable) {
    GrabWorld w;
    Grabber& hand = w.Hand(ControllerHand::Right, {0, 1, 0}, 0.05f);
    // The body is half a metre away, far out of the hand's reach, so it can be found only through
    // its handle.
    Grabbable& body = w.Crate("Body", {0.5f, 1, 0}, GrabPhysics::Kinematic, 0.05f,
                              [](Grabbable& g) { g.GetComponent<RigidBody>()->SetKinematic(true); });
    SceneObject& handle = w.world.Spawn("Handle", &body.GetTransform());
    // A world position: 4 cm from the hand and 2 cm wide, the handle lies within the 0.05 reach.
    handle.GetTransform().SetPosition({0.04f, 1, 0});
    handle.AddComponent<BoxCollider>().SetSize({0.02f, 0.02f, 0.02f});
    handle.AddComponent<GrabbableChild>().ParentGrabbable = &body;
    w.Step(2);
    const GrabbablesInTrigger& reach = *hand.GetComponent<GrabbablesInTrigger>();
    // Each entry pairs the touched collider with the grabbable it stands for, here the handle's
    // box with the body.
    ASSERT_EQ(reach.NearbyGrabbables.size(), 1u);
    EXPECT_EQ(reach.NearbyGrabbables[0].second.Get(), &body);
    EXPECT_EQ(reach.NearbyGrabbables[0].first.Get(), handle.GetComponent<BoxCollider>());
}

}  // namespace
}  // namespace ballpoint
