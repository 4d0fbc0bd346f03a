/*
 * Checks what happens when a held object is thrown, pulled away, passed between hands or let go,
 * and which events its receivers hear on the way. A typical test builds a GrabWorld with hands and
 * a crate, sets grips or moves transforms, and then runs a frame in which the grabbers act on
 * that. Some tests skip the input and call GrabGrabbable, TryRelease or DropItem directly. The
 * event tests pass AddJournal to Crate, read the words through the shared `journal` pointer, and
 * clear them first where only the later ones count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbableEvents.h"
#include "interaction/Grabber.h"
#include "interaction/VelocityTracker.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

using Hand = ControllerHand;

// Writes down what reaches it, one word per call.
class EventJournal : public GrabbableEvents {
public:
    std::vector<std::string> calls;
    void OnGrab(Grabber* grabber) override {
        // The base call must stay: the swap test reads `thisGrabber`, which this class inherits
        // and does not set itself.
        GrabbableEvents::OnGrab(grabber);
        calls.push_back("Grab");
    }
    void OnRelease() override { calls.push_back("Release"); }
    void OnTriggerDown() override { calls.push_back("TriggerDown"); }
    void OnTriggerUp() override { calls.push_back("TriggerUp"); }
    void OnButton1Down() override { calls.push_back("Button1Down"); }
    // Kept as a value instead of a word, so grip reports do not disturb the exact word lists the
    // tests compare.
    void OnGrip(float value) override { lastGrip = value; }
    // The two overloads write different words, which lets a test tell which form was called first.
    void OnBecomesClosestGrabbable(ControllerHand) override { calls.push_back("Closest(hand)"); }
    void OnBecomesClosestGrabbable(Grabber*) override { calls.push_back("Closest(grabber)"); }
    void OnNoLongerClosestGrabbable(ControllerHand) override { calls.push_back("NotClosest(hand)"); }
    void OnNoLongerClosestGrabbable(Grabber*) override { calls.push_back("NotClosest(grabber)"); }
    // Below the 0 to 1 grips used here, so a receiver that was never called cannot pass for one
    // that got a grip.
    float lastGrip = -1;
};

// The hand moves at a steady 1.44 m/s along x while holding; then it lets go.
TEST(Throw, TheObjectLeavesWithTheHandsAveragedVelocityTimesTheMultiplier) {
    // Each pass builds a new world, so no velocity carries over. The hand covers 0.02 m per frame
    // at 72 frames a second, 1.44 m/s, so a multiplier of 2 must give 2.88 m/s and a multiplier of
    // 1 the plain 1.44.
    for (float multiplier : {2.0f, 1.0f}) {
        GrabWorld w;
        Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
        Grabbable& ball = w.Crate("Ball", {0, 1, 0});
        ball.ThrowForceMultiplier = multiplier;
        w.Step(2);
        w.Grip(Hand::Right, 1);
        w.Step();
        // The last sample is taken in the very frame the hand opens.
        for (int i = 1; i <= 10; ++i) {
            if (i == 10) w.Grip(Hand::Right, 0);
            hand.GetTransform().SetPosition({0.02f * static_cast<float>(i), 1, 0});
            w.Step();
        }
        ASSERT_FALSE(ball.BeingHeld);
        const Vector3 velocity = ball.GetComponent<RigidBody>()->Velocity();
        EXPECT_NEAR(velocity.x, 1.44f * multiplier, 0.05f) << "multiplier " << multiplier;
        EXPECT_NEAR(velocity.y, 0, 0.05f);
    }
}

TEST(Throw, TheAngularVelocityIsPassedOnUnscaled) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& ball = w.Crate("Ball", {0, 1, 0});
    // The cap is raised far above the expected 1.57 rad/s, so that clamping cannot decide the
    // result.
    ball.GetComponent<RigidBody>()->SetMaxAngularVelocity(100);
    w.Step(2);
    w.Grip(Hand::Right, 1);
    w.Step();
    // 90 degrees a second about y.
    for (int i = 1; i <= 10; ++i) {
        if (i == 10) w.Grip(Hand::Right, 0);
        // 1.25 degrees per frame times 72 frames is 90 degrees a second, which is the 1.5708 rad/s
        // expected below.
        hand.GetTransform().SetRotation(Quaternion::Euler(0, 1.25f * static_cast<float>(i), 0));
        w.Step();
    }
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->AngularVelocity().y, 1.5708f, 0.05f);
}

TEST(Throw, AnEmptyVelocityHistoryLeavesTheBodysOwnVelocity) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    Grabbable& ball = w.Crate("Ball", {0, 1, 0});
    // A tracker that has not measured a step yet.
    hand.velocityTracker = &hand.Owner().AddComponent<VelocityTracker>();
    // No frame runs from here to the check, so neither steering nor gravity can alter the 3 m/s.
    // Only the grab and the release themselves could, and with no samples to average they must
    // leave it alone.
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
    hand.GrabGrabbable(&ball);
    hand.TryRelease();
    EXPECT_FALSE(ball.BeingHeld);
    EXPECT_TRUE(Near(ball.GetComponent<RigidBody>()->Velocity(), {0, 0, 3}, 1e-4f));
}

// One pull of the hand. A `breakDistance` of 0 switches the limit off, `pullTo` is the hand's
// final x in metres from a crate that ends at x = 0, and `breaks` is expected of both the drop and
// the log message.
struct BreakRow {
    const char* name;
    float breakDistance;
    float pullTo;
    bool jumpFirst;  // the object was put more than 0.1 m away in one frame just before
    bool breaks;
};

class BreakDistance : public testing::TestWithParam<BreakRow> {};

TEST_P(BreakDistance, TheHandLetsGoWhenPulledFartherThanTheBreakDistance) {
    const BreakRow& row = GetParam();
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    // Nothing steers it, so pulling the hand away opens the distance.
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::None);
    // A kinematic body does not fall, so the distance comes from the hand's movement alone.
    crate.GetComponent<RigidBody>()->SetKinematic(true);
    crate.BreakDistance = row.breakDistance;
    w.Step();
    w.Grip(Hand::Right, 1);
    w.Step();
    ASSERT_TRUE(crate.BeingHeld);
    // Crate and hand first move 0.15 m together, which opens no distance. In the next frame the
    // crate jumps back while the hand goes to 0.6 m. That is beyond the 0.5 m limit, yet the hold
    // must survive, because the crate itself has just moved more than 0.1 m in one frame.
    if (row.jumpFirst) {
        crate.GetTransform().SetPosition({0, 1, 0.15f});
        hand.GetTransform().SetPosition({0, 1, 0.15f});
        w.Step();
        crate.GetTransform().SetPosition({0, 1, 0});
        hand.GetTransform().SetPosition({row.pullTo, 1, 0});
        w.Step();
    } else {
        // Ten equal steps with the crate standing still, so the exemption for jumps does not come
        // into play. With `pullTo` 0.6 the distance is 0.48 m after step 8 and first exceeds the
        // 0.5 m limit at step 9, with 0.54 m.
        for (int i = 1; i <= 10; ++i) {
            hand.GetTransform().SetPosition({row.pullTo * static_cast<float>(i) / 10.0f, 1, 0});
            w.Step();
        }
    }
    EXPECT_EQ(!crate.BeingHeld, row.breaks);
    // The message must agree with the drop: a crate lost for some other reason fails here, and so
    // does a message without a drop.
    EXPECT_EQ(w.world.Log().Contains(Grabbable::BREAK_DISTANCE_MESSAGE), row.breaks);
}

INSTANTIATE_TEST_SUITE_P(Pulls, BreakDistance,
                         testing::Values(BreakRow{"ZeroNeverBreaks", 0, 2.0f, false, false},
                                         BreakRow{"WithinTheDistance", 0.5f, 0.45f, false, false},
                                         BreakRow{"BeyondIt", 0.5f, 0.6f, false, true},
                                         BreakRow{"BeyondItRightAfterAJump", 0.5f, 0.6f, true, false}),
                         RowName{});

// Keeps the order of the remaining words and drops each one that contains `part` anywhere.
// "Closest" therefore removes the "NotClosest" words too, all four candidate words in total.
std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& part) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (call.find(part) == std::string::npos) kept.push_back(call);
    }
    return kept;
}
std::vector<std::string> GrabsAndReleases(const std::vector<std::string>& calls) { return Without(calls, "Closest"); }

// Points to the journal of the crate built last with AddJournal. That journal lives in the
// GrabWorld of one test, so a test has to build its own crate this way before it reads the
// pointer.
EventJournal* journal = nullptr;
// Meant as the `configure` argument of Crate, which calls it while the crate is still inactive.
// The receiver is thus in place before the grabbable is created.
void AddJournal(Grabbable& crate) { journal = &crate.Owner().AddComponent<EventJournal>(); }

TEST(Swap, ASecondHandTakesTheObjectOverWithoutAThrow) {
    GrabWorld w;
    Grabber& right = w.Hand(Hand::Right, {0, 1, 0});
    Grabber& left = w.Hand(Hand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Velocity, 0.1f, AddJournal);
    crate.SecondaryGrabBehavior = OtherGrabBehavior::SwapHands;
    w.Step(2);
    w.Grip(Hand::Right, 1);
    w.Step();
    // The hands travel side by side, 0.1 m in five frames, so the left one is still at the crate
    // when it closes.
    for (int i = 1; i <= 5; ++i) {
        right.GetTransform().SetPosition({0.02f * static_cast<float>(i), 1, 0});
        left.GetTransform().SetPosition({0.02f * static_cast<float>(i), 1, 0});
        w.Step();
    }
    w.Grip(Hand::Left, 1);
    w.Step();
    EXPECT_EQ(crate.GetPrimaryGrabber(), &left);
    EXPECT_FALSE(right.HoldingItem());
    ASSERT_EQ(crate.HeldByGrabbers().size(), 1u);
    // The right hand's grab, its release, then the left hand's grab. The release has to come
    // before the second grab, or receivers would see two holders at once.
    EXPECT_EQ(GrabsAndReleases(journal->calls), (std::vector<std::string>{"Grab", "Release", "Grab"}));
    EXPECT_EQ(journal->thisGrabber.Get(), &left);
    // The right grip is still closed from its own grab. Opening it now must not reach the crate,
    // which belongs to the left hand.
    w.Grip(Hand::Right, 0);
    w.Step();
    EXPECT_TRUE(crate.BeingHeld) << "the first hand opening no longer matters";
}

// One drop mechanic with its outcome: whether the left hand still holds the crate, and which grab
// and release words follow when the right hand opens.
struct TwoHandDropRow {
    const char* name;
    TwoHandedDropMechanic drop;
    bool stillHeld;
    std::vector<std::string> calls;  // after the first hand let go
};

class TwoHandedDrop : public testing::TestWithParam<TwoHandDropRow> {};

TEST_P(TwoHandedDrop, ThePrimaryHandLettingGoDropsTransfersOrLeavesTheOtherHand) {
    const TwoHandDropRow& row = GetParam();
    GrabWorld w;
    w.Hand(Hand::Right, {0, 1, 0});
    Grabber& left = w.Hand(Hand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Velocity, 0.1f, AddJournal);
    crate.SecondaryGrabBehavior = OtherGrabBehavior::DualGrab;
    crate.TwoHandedDropBehavior = row.drop;
    w.Step(2);
    w.Grip(Hand::Right, 1);
    w.Step();
    w.Grip(Hand::Left, 1);
    w.Step();
    ASSERT_TRUE(crate.BeingHeldWithTwoHands());
    // Forgets the words from both hands grabbing, so that the comparison below starts at the right
    // hand's release.
    journal->calls.clear();
    w.Grip(Hand::Right, 0);
    w.Step();
    EXPECT_EQ(crate.BeingHeld, row.stillHeld);
    EXPECT_EQ(left.HoldingItem(), row.stillHeld);
    // Only a crate that is still held has a primary grabber to compare. After Drop both hands are
    // empty.
    if (row.stillHeld) {
        EXPECT_EQ(crate.GetPrimaryGrabber(), &left);
    }
    EXPECT_EQ(GrabsAndReleases(journal->calls), row.calls);
}

// Drop tells receivers of two releases. Transfer sends a release and then a grab for the left
// hand. None sends the single release, although the left hand becomes the primary grabber there as
// well.
INSTANTIATE_TEST_SUITE_P(
    Mechanics, TwoHandedDrop,
    testing::Values(TwoHandDropRow{"Drop", TwoHandedDropMechanic::Drop, false, {"Release", "Release"}},
                    TwoHandDropRow{"Transfer", TwoHandedDropMechanic::Transfer, true, {"Release", "Grab"}},
                    TwoHandDropRow{"None", TwoHandedDropMechanic::None, true, {"Release"}}),
    RowName{});

TEST(SecondHand, ADropByTheSecondHandOnlyRemovesThatHand) {
    GrabWorld w;
    Grabber& right = w.Hand(Hand::Right, {0, 1, 0});
    Grabber& left = w.Hand(Hand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Velocity, 0.1f, AddJournal);
    crate.SecondaryGrabBehavior = OtherGrabBehavior::DualGrab;
    w.Step(2);
    // The same call is made in two states where it must do nothing: first nobody holds the crate,
    // then only the right hand does.
    crate.DropItem(&left, true, true);
    EXPECT_FALSE(crate.BeingHeld) << "never held: nothing changes";
    right.GrabGrabbable(&crate);
    crate.DropItem(&left, true, true);
    EXPECT_TRUE(crate.BeingHeld) << "a hand that does not hold it changes nothing";
    left.GrabGrabbable(&crate);
    journal->calls.clear();
    // Both crates' holds were made by direct calls with the grips at 0. The grips are closed
    // before the frame runs, because an open grip lets go of an object that is held down.
    w.Grip(Hand::Left, 1);
    w.Grip(Hand::Right, 1);
    w.Step();
    left.TryRelease();
    EXPECT_TRUE(crate.BeingHeld);
    EXPECT_EQ(crate.GetPrimaryGrabber(), &right);
    EXPECT_EQ(crate.HeldByGrabbers().size(), 1u);
    EXPECT_TRUE(GrabsAndReleases(journal->calls).empty()) << "no release event for the second hand";
}

TEST(HeldEvents, ReceiversHearTheHoldingHandsButtonsEveryFrame) {
    GrabWorld w;
    w.Hand(Hand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, GrabPhysics::Kinematic, 0.1f, AddJournal);
    w.Step(2);
    w.Grip(Hand::Left, 0.95f);
    w.Step();
    ASSERT_TRUE(crate.BeingHeld);
    journal->calls.clear();
    // Released and pressed again within one frame: up comes before down.
    w.input->LeftTriggerUp = true;
    w.input->LeftTriggerDown = true;
    w.input->XButtonDown = true;
    w.input->AButtonDown = true;  // the other hand's button
    // Runs the frame without ClearEdges. That helper does not reset the X and A buttons, so the
    // next line does it by hand.
    w.world.Step();
    w.input->XButtonDown = w.input->AButtonDown = false;
    // A single Button1Down although X and A are both down: the left hand holds the crate, so only
    // X counts.
    EXPECT_EQ(Without(journal->calls, "Closest"), (std::vector<std::string>{"TriggerUp", "TriggerDown", "Button1Down"}));
    EXPECT_FLOAT_EQ(journal->lastGrip, 0.95f);
}

TEST(CandidateEvents, TheHandFormComesFirstAndTheEndIsToldToo) {
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    // Starts 1 m from a hand with a reach of 0.1 m, so the journal is empty until the crate is
    // moved in.
    Grabbable& crate = w.Crate("Crate", {1, 1, 0}, GrabPhysics::Kinematic, 0.05f, AddJournal);
    crate.GetComponent<RigidBody>()->SetKinematic(true);
    w.Step();
    crate.GetTransform().SetPosition({0.05f, 1, 0});
    w.Step(2);
    // Two frames passed but each form is heard once: receivers are told when the candidate
    // changes, not on every frame it stays the closest.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Closest(hand)", "Closest(grabber)"}));
    EXPECT_EQ(crate.GetClosestGrabber(), &hand);
    crate.GetTransform().SetPosition({1, 1, 0});
    w.Step(2);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Closest(hand)", "Closest(grabber)", "NotClosest(hand)",
                                                        "NotClosest(grabber)"}));
    EXPECT_EQ(crate.GetClosestGrabber(), nullptr);
}

// One release: the body's kinematic flag as authored, the physics mode that handles it while held,
// whether the drop forces it dynamic, and the flag expected afterwards.
struct BodyRow {
    const char* name;
    GrabPhysics physics;
    bool kinematicAtCreation;
    bool forceDisableKinematic;
    bool kinematicAfter;
};

class BodyAfterRelease : public testing::TestWithParam<BodyRow> {};

TEST_P(BodyAfterRelease, TheBodyGoesBackToItsCreationSettings) {
    const BodyRow& row = GetParam();
    GrabWorld w;
    Grabber& hand = w.Hand(Hand::Right, {0, 1, 0});
    // These settings are made before the grabbable is created, so they are the ones it has to
    // restore. The constraints and the collision mode are the same in all rows.
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, row.physics, 0.1f, [&row](Grabbable& grabbable) {
        RigidBody& body = *grabbable.GetComponent<RigidBody>();
        body.SetKinematic(row.kinematicAtCreation);
        body.SetConstraints(RigidBodyConstraints::FreezeAll);
        body.SetCollisionDetection(CollisionDetectionMode::Continuous);
    });
    crate.ForceDisableKinematicOnDrop = row.forceDisableKinematic;
    w.Step();
    hand.GrabGrabbable(&crate);
    w.Step();
    hand.TryRelease();
    const RigidBody& body = *crate.GetComponent<RigidBody>();
    EXPECT_EQ(body.IsKinematic(), row.kinematicAfter);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_EQ(body.CollisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(body.Constraints() == RigidBodyConstraints::None, row.forceDisableKinematic)
        << "a full freeze is lifted only with the forced release";
}

// The first row's body was dynamic and must be so again after Kinematic mode. The second was
// kinematic and must stay so after Velocity mode. In the third the forced drop overrides the
// authored kinematic flag and also lifts the freeze.
INSTANTIATE_TEST_SUITE_P(
    Settings, BodyAfterRelease,
    testing::Values(BodyRow{"KinematicModeOfADynamicBody", GrabPhysics::Kinematic, false, false, false},
                    BodyRow{"KinematicStaysKinematic", GrabPhysics::Velocity, true, false, true},
                    BodyRow{"ForcedDynamic", GrabPhysics::Kinematic, true, true, false}),
    RowName{});

}  // namespace
}  // namespace ballpoint
