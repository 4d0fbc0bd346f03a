/*
 * Checks the rules around a hold: when an object may be grabbed, how it is steered and which
 * contacts count, and what happens to the hand model and the highlight. Each test sets up its own
 * GrabWorld, changes a field, a grip or a transform, runs frames, and then reads the state of the
 * crate, its body or the hand's joint. The contact test is one long sequence in which each stage
 * starts from the state the stage before left behind, so its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "interaction/GrabbableHighlight.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

using Hand = ControllerHand;

// One situation: `setUp` gets the left hand, the crate in question and a second crate, and
// `grabbable` is the answer expected for the first crate.
struct GrabbableRow {
    const char* name;
    std::function<void(Grabber& hand, Grabbable&, Grabbable& other)> setUp;
    bool grabbable;
};

class MayBeGrabbed : public testing::TestWithParam<GrabbableRow> {};

TEST_P(MayBeGrabbed, IsGrabbableFollowsTheHoldAndTheOtherObjects) {
    GrabWorld w;
    Grabber& left = w.Hand(Hand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic);
    Grabbable& other = w.Crate("Other", {1, 1, 0}, GrabPhysics::Kinematic);
    w.Step();
    // No frame runs between the set-up and the question, so IsGrabbable must answer from the state
    // as it is now.
    GetParam().setUp(left, crate, other);
    EXPECT_EQ(crate.IsGrabbable(), GetParam().grabbable);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MayBeGrabbed,
    testing::Values(
        GrabbableRow{"Free", [](Grabber&, Grabbable&, Grabbable&) {}, true},
        GrabbableRow{"SwitchedOff", [](Grabber&, Grabbable& c, Grabbable&) { c.SetEnabled(false); }, false},
        GrabbableRow{"HeldWithoutSecondHand",
                     [](Grabber& h, Grabbable& c, Grabbable&) { h.GrabGrabbable(&c); }, false},
        GrabbableRow{"HeldAndSwappable",
                     [](Grabber& h, Grabbable& c, Grabbable&) {
                         c.SecondaryGrabBehavior = OtherGrabBehavior::SwapHands;
                         h.GrabGrabbable(&c);
                     },
                     true},
        GrabbableRow{"HeldDualWithASecondHandle",
                     [](Grabber& h, Grabbable& c, Grabbable& o) {
                         // With `SecondaryGrabbable` set, the held crate itself refuses another
                         // grab, even though it allows dual grabs.
                         c.SecondaryGrabBehavior = OtherGrabBehavior::DualGrab;
                         c.SecondaryGrabbable = &o;
                         h.GrabGrabbable(&c);
                     },
                     false},
        GrabbableRow{"NeedsAnotherThatIsNotHeld",
                     [](Grabber&, Grabbable& c, Grabbable& o) { c.OtherGrabbableMustBeGrabbed = &o; }, false},
        GrabbableRow{"NeedsAnotherThatIsHeld",
                     [](Grabber& h, Grabbable& c, Grabbable& o) {
                         c.OtherGrabbableMustBeGrabbed = &o;
                         h.GrabGrabbable(&o);
                     },
                     true}),
    RowName{});

TEST(Contacts, HeldContactsAreKeptAndFilteredAndKeepTheJointSoft) {
    GrabWorld w;
    w.Floor(0);
    Grabber& hand = w.Hand(Hand::Right, {0, 0.1f, 0});
    // The box is 0.1 m high and centred at 0.1 m, so its underside hangs 0.05 m above the floor
    // and it starts without a contact.
    Grabbable& crate = w.Crate("Crate", {0, 0.1f, 0}, GrabPhysics::PhysicsJoint);
    SceneObject& bullet = w.world.Spawn("Bullet");
    bullet.GetTransform().SetPosition({0.3f, 0.1f, 0});
    // Spans x from 0.25 to 0.35 m, clear of the crate's edge at 0.05 m, so it plays no part until
    // the last stage.
    bullet.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    w.Grip(Hand::Right, 1);
    w.Step(2);
    ASSERT_TRUE(crate.BeingHeld);
    const ConfigurableJoint& joint = *hand.GrabJoint();
    w.StepSeconds(0.3);
    EXPECT_TRUE(crate.Collisions().empty());
    EXPECT_FLOAT_EQ(joint.XDrive().positionDamper, 10) << "firm in free air";
    EXPECT_EQ(joint.XMotion(), JointMotion::Limited);

    // Pressed onto the floor: soft, the authored axis motions, and a contact on record.
    hand.GetTransform().SetPosition({0, 0.0f, 0});
    // The hand now asks for the crate's centre at floor level, 0.05 m lower than the box can go,
    // so the contact lasts as long as the hand stays there.
    w.StepSeconds(0.2);
    EXPECT_FALSE(crate.Collisions().empty());
    EXPECT_TRUE(crate.RecentlyCollided());
    EXPECT_FLOAT_EQ(joint.XDrive().positionDamper, 5);
    EXPECT_EQ(joint.XMotion(), JointMotion::Free);
    EXPECT_FLOAT_EQ(joint.SlerpDrive().positionSpring, crate.CollisionSlerp);

    // Lifted: soft for a tenth of a second more, then firm again.
    hand.GetTransform().SetPosition({0, 0.3f, 0});
    // Three frames are about 0.04 s, inside the tenth of a second. The 0.3 s that follow are well
    // past it.
    w.Step(3);
    EXPECT_FLOAT_EQ(joint.XDrive().positionDamper, 5);
    w.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(joint.XDrive().positionDamper, 10);
    EXPECT_FALSE(crate.RecentlyCollided());

    // A spring request keeps it soft even in free air.
    crate.RequestSpringTime(0.5f);
    // Two frames are about 0.03 s, well within the 0.5 s requested.
    w.Step(2);
    EXPECT_FLOAT_EQ(joint.XDrive().positionDamper, 5);

    // Into something named as a projectile: not a contact that counts.
    hand.GetTransform().SetPosition({0.3f, 0.1f, 0});
    w.StepSeconds(0.2);
    for (const Ref<Collider>& contact : crate.Collisions()) {
        EXPECT_NE(contact->Owner().Name(), "Bullet");
    }
    // The loop above also passes on an empty list, so the filter is asked directly as well.
    EXPECT_FALSE(crate.IsValidCollision(bullet.GetComponent<BoxCollider>()));
}

TEST(VelocitySteering, TheVelocityChangesByAtMostOnePerStepAndTheLastMillimetresSnap) {
    GrabWorld w;
    // A reach of 0.05 m ends far short of the crate 1 m away. Closing the grip takes nothing, and
    // the direct call below makes the grab.
    Grabber& hand = w.Hand(Hand::Right, {1, 1, 0}, 0.05f);
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Velocity, 0.1f,
                               [](Grabbable& g) { g.GetComponent<RigidBody>()->SetUseGravity(false); });
    crate.GrabMechanic = GrabType::Snap;
    w.Grip(Hand::Right, 1);
    w.Step();
    hand.GrabGrabbable(&crate);
    w.Step();
    const RigidBody& body = *crate.GetComponent<RigidBody>();
    EXPECT_NEAR(body.Velocity().Magnitude(), 1.0f, 1e-3f) << "wanted 41.7 m/s, moved by 1";
    w.Step();
    EXPECT_NEAR(body.Velocity().Magnitude(), 2.0f, 1e-3f);
    w.StepSeconds(2);
    EXPECT_EQ(crate.GetTransform().Position(), hand.GetTransform().Position()) << "put exactly on the target";
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
}

TEST(HandModel, HeldObjectsCarryTheHandModelWhichComesBackOnRelease) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    SceneObject& model = w.world.Spawn("HandModel", &hand.GetTransform());
    // An offset other than zero, so that a model put back at the hand's origin would be noticed
    // after the release.
    model.GetTransform().SetLocalPosition({0, 0, -0.02f});
    hand.HandsGraphics = &model.GetTransform();
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic);
    crate.HideHandGraphics = true;
    w.Grip(Hand::Right, 1);
    w.Step(2);
    ASSERT_TRUE(crate.BeingHeld);
    EXPECT_EQ(model.GetTransform().Parent(), &crate.GetTransform());
    EXPECT_TRUE(crate.DidParentHands());
    EXPECT_FALSE(model.ActiveSelf()) << "hidden while holding";
    w.Grip(Hand::Right, 0);
    w.Step();
    EXPECT_EQ(model.GetTransform().Parent(), &hand.GetTransform());
    EXPECT_TRUE(Near(model.GetTransform().LocalPosition(), {0, 0, -0.02f}, 1e-5f));
    EXPECT_TRUE(model.ActiveSelf());
}

TEST(Highlight, TheClosestCandidateIsHighlightedUntilGrabbedOrLeft) {
    GrabWorld w;
    w.Hand(Hand::Right, {0, 1, 0});
    // Filled in by the lambda, which Crate calls before it returns, so the pointer is set by the
    // time it is read.
    GrabbableHighlight* highlight = nullptr;
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic, 0.1f, [&highlight](Grabbable& g) {
        // Keeps the crate from falling out of reach while it waits to be grabbed.
        g.GetComponent<RigidBody>()->SetKinematic(true);
        highlight = &g.Owner().AddComponent<GrabbableHighlight>();
    });
    w.Step(2);
    EXPECT_TRUE(highlight->IsHighlighted());
    w.Grip(Hand::Right, 1);
    w.Step();
    ASSERT_TRUE(crate.BeingHeld);
    EXPECT_FALSE(highlight->IsHighlighted());
}

TEST(EquipOnStart, TheGrabberStartsHoldingItsObject) {
    GrabWorld w;
    // At 2 m the crate is far outside the hand's 0.1 m reach, so closing the grip alone could not
    // pick it up.
    Grabbable& crate = w.Crate("Crate", {2, 1, 0}, GrabPhysics::Kinematic);
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    // Setting this after Hand() is early enough, because the first frame has not run yet. The
    // closed grip then keeps the object from being let go again.
    hand.EquipGrabbableOnStart = &crate;
    w.Grip(Hand::Right, 1);
    w.Step();
    EXPECT_EQ(hand.HeldGrabbable.Get(), &crate);
    EXPECT_TRUE(crate.BeingHeld);
}

}  // namespace
}  // namespace ballpoint
