/*
 * Checks how grip, trigger and the force flags turn into grabs and releases, and which object a
 * hand picks. Most tests start from Reach, with a crate already at the hand, set an input value,
 * run a frame and look at `BeingHeld`. Each frame acts on the input set before it, so a press and
 * the opening after it need a frame of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

using Hand = ControllerHand;

// A right hand with a crate in reach, both at rest in the air.
struct Reach {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // hand and the crate are both spawned from this world.
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic);
    Reach() { w.Step(); }
};

TEST(GrabberInput, AGripSqueezedWithNothingInReachMustOpenBeforeItGrabs) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {2, 1, 0}, GrabPhysics::Kinematic);
    // Keeps the crate where it is put, so it does not fall during the wait.
    crate.GetComponent<RigidBody>()->SetKinematic(true);
    w.Step();
    w.Grip(Hand::Right, 0.95f);
    // Closed on nothing for this long, the grip no longer counts as fresh.
    w.StepSeconds(0.6);
    EXPECT_FALSE(hand.FreshGrip);
    crate.GetTransform().SetPosition({0, 1, 0});
    w.Step(3);
    EXPECT_FALSE(crate.BeingHeld) << "a stale fist does not grab what comes into reach";
    // Half open is enough to make the grip fresh again, and the next squeeze grabs.
    w.Grip(Hand::Right, 0.5f);
    w.Step();
    EXPECT_TRUE(hand.FreshGrip);
    w.Grip(Hand::Right, 0.9f);
    w.Step();
    EXPECT_TRUE(crate.BeingHeld);
}

struct HoldRow {
    const char* name;
    float releaseTo;
    bool stillHeld;
};

class HoldDownRelease : public testing::TestWithParam<HoldRow> {};

TEST_P(HoldDownRelease, TheHandLetsGoAtOrBelowTheReleaseAmount) {
    Reach r;
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    ASSERT_TRUE(r.crate.BeingHeld);
    r.w.Grip(Hand::Right, GetParam().releaseTo);
    r.w.Step();
    EXPECT_EQ(r.crate.BeingHeld, GetParam().stillHeld);
}

// The limit lies at 0.5 and includes it: 0.5 lets go, while 0.51 still holds.
INSTANTIATE_TEST_SUITE_P(Grip, HoldDownRelease,
                         testing::Values(HoldRow{"AtHalf", 0.5f, false}, HoldRow{"JustAbove", 0.51f, true},
                                         HoldRow{"Open", 0.0f, false}),
                         RowName{});

TEST(GrabberInput, ATriggerGrabbableIsTakenAtTheTriggerWithoutAFreshGrip) {
    Reach r;
    r.crate.GrabButton = GrabButton::Trigger;
    // Cleared by hand to show that a trigger grab does not ask for it.
    r.hand.FreshGrip = false;
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    EXPECT_FALSE(r.crate.BeingHeld) << "the grip is not its button";
    r.w.Trigger(Hand::Right, 0.9f);
    r.w.Step();
    EXPECT_TRUE(r.crate.BeingHeld);
    r.w.Trigger(Hand::Right, 0.5f);
    r.w.Step();
    EXPECT_FALSE(r.crate.BeingHeld);
}

TEST(GrabberInput, WithToggleOnePressGrabsAndTheNextReleases) {
    Reach r;
    r.crate.Grabtype = HoldType::Toggle;
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    ASSERT_TRUE(r.crate.BeingHeld);
    r.w.Grip(Hand::Right, 0);
    r.w.Step(5);
    EXPECT_TRUE(r.crate.BeingHeld) << "opening the hand keeps it";
    // The grip was open in between, so this rise from 0 to 1 is a new press, and it is the press
    // that releases.
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    EXPECT_FALSE(r.crate.BeingHeld);
}

// The object's and the hand's settings go in; `button` and `hold` are what must come out of them,
// and `warns` tells whether the fallback is logged.
struct InheritRow {
    const char* name;
    GrabButton objectButton;
    GrabButton handButton;
    HoldType objectHold;
    HoldType handHold;
    GrabButton button;
    HoldType hold;
    bool warns;
};

class InheritRules : public testing::TestWithParam<InheritRow> {};

TEST_P(InheritRules, TheObjectsOwnSettingThenTheHandsThenGripAndHoldDown) {
    const InheritRow& row = GetParam();
    Reach r;
    r.crate.GrabButton = row.objectButton;
    r.crate.Grabtype = row.objectHold;
    r.hand.DefaultGrabButton = row.handButton;
    r.hand.DefaultHoldType = row.handHold;
    EXPECT_EQ(r.hand.GetGrabButton(&r.crate), row.button);
    // The hold type shows in what a press does.
    const bool toggle = row.hold == HoldType::Toggle;
    // Only the button that was worked out is pressed, so the grab itself confirms it.
    if (row.button == GrabButton::Trigger) {
        r.w.Trigger(Hand::Right, 1);
    } else {
        r.w.Grip(Hand::Right, 1);
    }
    r.w.Step();
    ASSERT_TRUE(r.crate.BeingHeld);
    // Both inputs are opened whichever was used. A held-down object drops here, while a toggled
    // one stays.
    r.w.Grip(Hand::Right, 0);
    r.w.Trigger(Hand::Right, 0);
    r.w.Step();
    EXPECT_EQ(r.crate.BeingHeld, toggle) << "released by opening only when held down";
    EXPECT_EQ(r.w.world.Log().Contains(Grabber::INHERIT_WARNING), row.warns);
}

// When object and hand both say Inherit, the button falls back to Grip and the hold type to
// HoldDown. Either fallback on its own is enough for the warning.
INSTANTIATE_TEST_SUITE_P(
    Settings, InheritRules,
    testing::Values(
        InheritRow{"ObjectDecides", GrabButton::Trigger, GrabButton::Grip, HoldType::Toggle, HoldType::HoldDown,
                   GrabButton::Trigger, HoldType::Toggle, false},
        InheritRow{"HandDecides", GrabButton::Inherit, GrabButton::Trigger, HoldType::Inherit, HoldType::Toggle,
                   GrabButton::Trigger, HoldType::Toggle, false},
        InheritRow{"BothInheritButton", GrabButton::Inherit, GrabButton::Inherit, HoldType::HoldDown,
                   HoldType::HoldDown, GrabButton::Grip, HoldType::HoldDown, true},
        InheritRow{"BothInheritHold", GrabButton::Grip, GrabButton::Grip, HoldType::Inherit, HoldType::Inherit,
                   GrabButton::Grip, HoldType::HoldDown, true}),
    RowName{});

TEST(GrabberInput, ForceGrabWinsOverForceReleaseAndBothAloneAct) {
    Reach r;
    r.hand.ForceGrab = true;
    r.w.Step();
    ASSERT_TRUE(r.crate.BeingHeld) << "forced without any button";
    r.hand.ForceRelease = true;
    r.w.Step();
    EXPECT_TRUE(r.crate.BeingHeld) << "a forced grab while holding does nothing and hides the release";
    // The crate goes in the first frame without ForceGrab; ForceRelease is not set a second time
    // for it.
    r.hand.ForceGrab = false;
    r.w.Step();
    EXPECT_FALSE(r.crate.BeingHeld);
}

TEST(GrabberInput, AnObjectThatCannotBeDroppedStaysInTheHand) {
    Reach r;
    r.crate.CanBeDropped = false;
    r.w.Grip(Hand::Right, 1);
    r.w.Step();
    r.w.Grip(Hand::Right, 0);
    // The grip is fully open for three frames, which would drop an ordinary held-down crate in the
    // first.
    r.w.Step(3);
    EXPECT_TRUE(r.crate.BeingHeld);
}

TEST(GrabberReach, OnlyWhatIsInsideTheTriggerIsACandidateAndTheNearestWins) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0}, 0.2f);
    // Far is created before Near, so being first cannot pass for being nearest. Both boxes lie
    // wholly inside the 0.2 m reach, and the third at 0.5 m is outside.
    Grabbable& far = w.Crate("Far", {0.15f, 1, 0}, GrabPhysics::Kinematic, 0.02f);
    Grabbable& near = w.Crate("Near", {0.05f, 1, 0}, GrabPhysics::Kinematic, 0.02f);
    w.Crate("Outside", {0.5f, 1, 0}, GrabPhysics::Kinematic, 0.02f);
    w.Step(2);
    const GrabbablesInTrigger& reach = *hand.GrabsInTrigger();
    EXPECT_EQ(reach.NearbyGrabbables.size(), 2u);
    EXPECT_EQ(reach.ClosestGrabbable.Get(), &near);
    near.SetEnabled(false);
    w.Step();
    EXPECT_EQ(reach.ClosestGrabbable.Get(), &far) << "a switched-off grabbable is no candidate";
    EXPECT_EQ(reach.NearbyGrabbables.size(), 1u);
}

}  // namespace
}  // namespace ballpoint
