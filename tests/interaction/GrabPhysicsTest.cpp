/*
 * Takes crates through complete grabs in a simulated world and checks where they end up. The first
 * test is a plain pick-up, carry and release; two tables then run the grab modes with one or two
 * hands and against a wall, and the last test turns a plank held at both ends. The common course
 * is to close the grips, step until the hold exists, move the hands' transforms, let time pass and
 * compare the result within a tolerance. The hold has to exist before the hands move, otherwise
 * the crate would be left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

// The usage example: a hand closes on a crate, carries it and lets go.
TEST(GrabHello, AHandPicksUpACrateCarriesItAndLetsGo) {
    GrabWorld w;
    Grabber& hand = w.Hand(ControllerHand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0});
    // A step passes before the grip closes, so that the hand's trigger can find the crate it
    // overlaps.
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    ASSERT_TRUE(crate.BeingHeld);
    EXPECT_EQ(hand.HeldGrabbable.Get(), &crate);
    EXPECT_EQ(crate.GetPrimaryGrabber(), &hand);

    // The hand jumps in one go and the crate gets a second to catch up, so the end position is
    // checked and not the way there.
    hand.GetTransform().SetPosition({0.2f, 1.1f, 0});
    w.StepSeconds(1.0);
    EXPECT_TRUE(Near(crate.GetTransform().Position(), {0.2f, 1.1f, 0}, 0.01f));

    w.Grip(ControllerHand::Right, 0);
    w.Step();
    EXPECT_FALSE(crate.BeingHeld);
    EXPECT_FALSE(hand.HoldingItem());
    EXPECT_TRUE(crate.GetComponent<RigidBody>()->UseGravity()) << "gravity comes back on release";
}

// One grab mode with one or two hands and where the crate should end up. blends matters just for
// rows with two hands that follow: VelocityOneHand has it set, yet its target is the right hand.
struct ModeRow {
    const char* name;
    GrabPhysics physics;
    bool twoHands;
    bool follows;       // reaches the hands' target
    bool blends;        // with two hands the target lies between them, else at the first hand
};

class GrabPhysicsModes : public testing::TestWithParam<ModeRow> {};

// Both hands at the crate, then moved 0.3 m along x over a fifth of a second.
TEST_P(GrabPhysicsModes, TheHeldCrateReachesItsTargetWithinASecond) {
    const ModeRow& row = GetParam();
    GrabWorld w;
    Grabber& right = w.Hand(ControllerHand::Right, {0, 1, 0});
    Grabber& left = w.Hand(ControllerHand::Left, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, row.physics);
    // Lets the left hand join the hold, so that both hands are counted as holders below.
    crate.SecondaryGrabBehavior = OtherGrabBehavior::DualGrab;
    RigidBody& body = *crate.GetComponent<RigidBody>();
    // Without gravity a crate that nothing steers stays where it was, which the None rows check to
    // a millimetre.
    body.SetUseGravity(false);
    w.Step();
    // The right hand closes first and a step passes before the left one does, which makes it the
    // first hand, the one that modes without blending follow.
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    if (row.twoHands) {
        w.Grip(ControllerHand::Left, 1);
        w.Step();
    }
    // Joints are made at the next physics step, where the hands still are.
    w.Step();
    ASSERT_EQ(crate.HeldByGrabbers().size(), row.twoHands ? 2u : 1u);
    EXPECT_EQ(crate.BeingHeldWithTwoHands(), row.twoHands);

    // Two hands: the left one goes further, the target is half way between them.
    const Vector3 rightTo{0.3f, 1, 0};
    const Vector3 leftTo{0.5f, 1, 0};
    // The last round has t = 1, so the hands arrive exactly. The right hand moves 0.02 a step;
    // moving gradually keeps the crate from being torn away by one big jump.
    for (int i = 1; i <= 15; ++i) {
        const float t = static_cast<float>(i) / 15.0f;
        right.GetTransform().SetPosition(Vector3::Lerp({0, 1, 0}, rightTo, t));
        // With one hand both ends of the blend are the start, so the left hand stays put.
        left.GetTransform().SetPosition(Vector3::Lerp({0, 1, 0}, row.twoHands ? leftTo : Vector3{0, 1, 0}, t));
        w.Step();
    }
    w.StepSeconds(1.0);
    // Half way between 0.3 and 0.5 is 0.4; otherwise the target is the right hand's place.
    const Vector3 target = row.twoHands && row.blends ? Vector3{0.4f, 1, 0} : rightTo;
    if (row.follows) {
        EXPECT_TRUE(Near(crate.GetTransform().Position(), target, 0.01f));
    } else {
        EXPECT_TRUE(Near(crate.GetTransform().Position(), {0, 1, 0}, 0.001f)) << "nothing steers it";
    }
}

// Among the two-handed rows just Velocity blends; the joint and kinematic modes stay with the
// first hand, and None moves for neither.
INSTANTIATE_TEST_SUITE_P(
    ModesAndHands, GrabPhysicsModes,
    testing::Values(ModeRow{"VelocityOneHand", GrabPhysics::Velocity, false, true, true},
                    ModeRow{"VelocityTwoHands", GrabPhysics::Velocity, true, true, true},
                    ModeRow{"PhysicsJointOneHand", GrabPhysics::PhysicsJoint, false, true, false},
                    ModeRow{"PhysicsJointTwoHands", GrabPhysics::PhysicsJoint, true, true, false},
                    ModeRow{"FixedJointOneHand", GrabPhysics::FixedJoint, false, true, false},
                    ModeRow{"FixedJointTwoHands", GrabPhysics::FixedJoint, true, true, false},
                    ModeRow{"KinematicOneHand", GrabPhysics::Kinematic, false, true, false},
                    ModeRow{"KinematicTwoHands", GrabPhysics::Kinematic, true, true, false},
                    ModeRow{"NoneOneHand", GrabPhysics::None, false, false, false},
                    ModeRow{"NoneTwoHands", GrabPhysics::None, true, false, false}),
    RowName{});

struct WallRow {
    const char* name;
    GrabPhysics physics;
    bool wallStopsIt;
};

class GrabPhysicsWall : public testing::TestWithParam<WallRow> {};

// A wall stands between the crate and where the hand goes.
TEST_P(GrabPhysicsWall, AWallInTheWayStopsItOrNotAsTheModeSays) {
    const WallRow& row = GetParam();
    GrabWorld w;
    Grabber& hand = w.Hand(ControllerHand::Right, {0, 1, 0});
    Grabbable& crate = w.Crate("Crate", {0, 1, 0}, row.physics);
    crate.GetComponent<RigidBody>()->SetUseGravity(false);
    SceneObject& wall = w.world.Spawn("Wall");
    wall.GetTransform().SetPosition({0.3f, 1, 0});
    // The wall fills x from 0.275 to 0.325 and reaches a metre from its centre in height and
    // depth, so there is no way round it for the crate. It has no body of its own and does not
    // give way.
    wall.AddComponent<BoxCollider>().SetSize({0.05f, 2, 2});
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    w.Step();
    ASSERT_TRUE(crate.BeingHeld);
    // The hand goes 0.03 a step, less than the wall's thickness, and ends at 0.6, well behind it.
    for (int i = 1; i <= 20; ++i) {
        hand.GetTransform().SetPosition({0.6f * static_cast<float>(i) / 20.0f, 1, 0});
        w.Step();
    }
    w.StepSeconds(0.5);
    const float x = crate.GetTransform().Position().x;
    if (row.wallStopsIt) {
        // The limit is the wall's middle, compared with the crate's centre.
        EXPECT_LT(x, 0.3f) << "held back on the near side of the wall";
    } else {
        EXPECT_NEAR(x, 0.6f, 0.01f) << "goes through";
    }
}

// None is left out because such a crate does not follow the hand and would not come near the wall.
INSTANTIATE_TEST_SUITE_P(Modes, GrabPhysicsWall,
                         testing::Values(WallRow{"Velocity", GrabPhysics::Velocity, true},
                                         WallRow{"PhysicsJoint", GrabPhysics::PhysicsJoint, true},
                                         WallRow{"FixedJoint", GrabPhysics::FixedJoint, false},
                                         WallRow{"Kinematic", GrabPhysics::Kinematic, false}),
                         RowName{});

// The plank's far end is a handle of its own, held by the other hand: the plank looks from the first
// hand toward the second, and turns as that hand goes round.
TEST(TwoHandedLook, TheObjectLiesAlongTheLineFromTheFirstHandToTheSecond) {
    GrabWorld w;
    Grabber& right = w.Hand(ControllerHand::Right, {0, 1, 0});
    Grabber& left = w.Hand(ControllerHand::Left, {0, 1, 0.4f});
    // Kinematic and with no grab physics, the handle stays where the test puts it and is not
    // carried by the hand that holds it.
    Grabbable& handle = w.Crate("Handle", {0, 1, 0.4f}, GrabPhysics::None, 0.05f,
                                [](Grabbable& g) { g.GetComponent<RigidBody>()->SetKinematic(true); });
    Grabbable& plank = w.Crate("Plank", {0, 1, 0}, GrabPhysics::Velocity, 0.05f,
                               [](Grabbable& g) { g.GetComponent<RigidBody>()->SetUseGravity(false); });
    plank.SecondaryGrabBehavior = OtherGrabBehavior::DualGrab;
    plank.TwoHandedRotation = TwoHandedRotationType::LookAtSecondary;
    plank.GrabMechanic = GrabType::Snap;
    plank.SecondaryGrabbable = &handle;
    w.Grip(ControllerHand::Right, 1);
    w.Grip(ControllerHand::Left, 1);
    w.Step();
    // Direct calls settle who holds what: the right hand is first, on the plank, and the left has
    // the handle.
    right.GrabGrabbable(&plank);
    left.GrabGrabbable(&handle);
    // The left hand holds another object, yet it counts as the plank's second hand because the
    // handle is its SecondaryGrabbable.
    ASSERT_TRUE(plank.BeingHeldWithTwoHands());
    // The first target is where the left hand already is, along +z; the second is a quarter turn
    // round the right hand, along +x.
    for (Vector3 to : {Vector3{0, 1, 0.4f}, Vector3{0.4f, 1, 0}}) {
        left.GetTransform().SetPosition(to);
        // Moved together with the hand, since nothing else would bring the handle along.
        handle.GetTransform().SetPosition(to);
        w.StepSeconds(1.0);
        const Vector3 along = plank.GetTransform().Forward();
        // The absolute value accepts the plank pointing either way along the line. A result of
        // 0.99 allows about 8 degrees of error.
        EXPECT_NEAR(std::abs(Vector3::Dot(along, (to - Vector3{0, 1, 0}).Normalized())), 1.0f, 0.01f)
            << "forward (" << along.x << ", " << along.y << ", " << along.z << ")";
    }
}

}  // namespace
}  // namespace ballpoint
