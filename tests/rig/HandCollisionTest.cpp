/*
 * Checks when a hand's solid colliders are on, given its grip and point amounts, what it holds and
 * how lately it let go. Most tests write those inputs straight into the hand controller and the
 * grabber, step the world, and read back the colliders that the collision component switched. The
 * last test uses a full rig instead, where a simulated grip leads to a real grab. Game time
 * matters throughout, because a recent release keeps the hand off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "rig/HandController.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "interaction/GrabbablesInTrigger.h"
#include "tests/rig/RigWorld.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A hand model with a solid palm and finger and a fingertip trigger, the hand's grabber beside it,
// and a hand controller whose amounts the test sets (it does not read any controller itself).
struct Hand {
    Hand() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& anchor = world.Spawn("RightHandAnchor");
        SceneObject& model = world.Spawn("RightHand", &anchor.GetTransform());
        palm = &model.AddComponent<BoxCollider>();
        finger = &world.Spawn("Index", &model.GetTransform()).AddComponent<SphereCollider>();
        tip = &world.Spawn("IndexTip", &model.GetTransform()).AddComponent<SphereCollider>();
        // Being a trigger is what sets this collider apart from the palm and the finger, which the
        // component does switch.
        tip->SetTrigger(true);
        control = &model.AddComponent<HandController>();
        control->SetTicking(false);
        collision = &model.AddComponent<HandCollision>();
        collision->HandControl = control;
        grabber = &world.Spawn("RightGrabber", &anchor.GetTransform()).AddComponent<Grabber>();
        collision->HandGrabber = grabber;
        held = &world.Spawn("Crate").AddComponent<Grabbable>();
        // Past the first moments of the game, which count as just after a release at time 0.
        world.StepSeconds(0.5);
    }
    // Only sets the inputs. The colliders follow in the next world step, when the collision
    // component reads them.
    void Shape(float grip, float point) {
        control->GripAmount = grip;
        control->PointAmount = point;
    }
    bool Solid() const { return palm->IsEnabled() && finger->IsEnabled(); }
    // Not the opposite of Solid(): if only one of the two colliders is enabled, both functions
    // return false. Tests that check both therefore also catch a hand that was only partly
    // switched.
    bool Off() const { return !palm->IsEnabled() && !finger->IsEnabled(); }

    // Frames shorter than the time after a release.
    TestWorld world{1.0f / 72.0f};
    BoxCollider* palm = nullptr;
    SphereCollider* finger = nullptr;
    SphereCollider* tip = nullptr;
    HandController* control = nullptr;
    HandCollision* collision = nullptr;
    Grabber* grabber = nullptr;
    Grabbable* held = nullptr;
};

// The defaults describe an empty hand with both the pointing and the fist shape allowed, so a row
// names only what differs from that, besides its amounts and expected results.
struct ShapeRow {
    const char* name;
    float grip;
    float point;
    bool onPoint = true;
    bool onFist = true;
    bool allPoses = false;
    bool duringGrab = false;
    bool holding = false;
    // Seconds since the last release, or negative for none lately.
    double releasedAgo = -1;
    bool solid;
    bool fist;
    friend void PrintTo(const ShapeRow& row, std::ostream* out) { *out << row.name; }
};

class HandShapes : public ::testing::TestWithParam<ShapeRow> {};

// Which hand shapes make the hand solid, and what holds it off whatever its shape.
TEST_P(HandShapes, SwitchTheSolidColliders) {
    const ShapeRow& row = GetParam();
    Hand hand;
    hand.collision->EnableCollisionOnPoint = row.onPoint;
    hand.collision->EnableCollisionOnFist = row.onFist;
    hand.collision->EnableCollisionOnAllPoses = row.allPoses;
    hand.collision->EnableCollisionDuringGrab = row.duringGrab;
    if (row.holding) hand.grabber->HeldGrabbable = hand.held;
    // Counted back from about 0.5 s of game time. The step below adds about 0.014 s, so 0.05
    // becomes roughly 0.064, still within the tenth of a second after a release, and 0.15 becomes
    // roughly 0.164, past it.
    if (row.releasedAgo >= 0) hand.grabber->LastDropTime = hand.world.GameTime() - row.releasedAgo;
    // Start from the other state, so that the frame has to switch.
    hand.collision->SetColliders(!row.solid);
    // After SetColliders(false) the shape no longer counts, so a row that expects a solid hand
    // needs this switch on again before the step.
    hand.collision->EnableHandCollision = true;
    // The grabber's own update must not replace the held object or the drop time written above.
    hand.grabber->SetTicking(false);
    hand.Shape(row.grip, row.point);
    hand.world.Step();

    EXPECT_EQ(hand.Solid(), row.solid);
    EXPECT_EQ(hand.Off(), !row.solid);
    EXPECT_TRUE(hand.tip->IsEnabled()) << "the fingertip's trigger is not the hand's to switch";
    // The fist is reported apart from the colliders: in the FistNotWanted row it is true while the
    // hand stays off.
    EXPECT_EQ(hand.collision->MakingFist, row.fist);
    EXPECT_FLOAT_EQ(hand.collision->GripAmount, row.grip);
    EXPECT_FLOAT_EQ(hand.collision->PointAmount, row.point);
}

// The grip has to exceed 0.9, so 0.95 counts and exactly 0.9 does not. With enough grip, a point
// of 1 is pointing, 0 is a fist and 0.5 is neither. Holding turns the hand off even when all poses
// are allowed, unless collision during a grab is enabled. A recent release outranks both of those
// settings.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HandShapes,
    ::testing::Values(
        ShapeRow{.name = "SqueezedWhilePointing", .grip = 0.95f, .point = 1, .solid = true, .fist = false},
        ShapeRow{.name = "GripOfExactlyTheThresholdIsNotSqueezed", .grip = 0.9f, .point = 1, .solid = false, .fist = false},
        ShapeRow{.name = "OpenHand", .grip = 0, .point = 1, .solid = false, .fist = false},
        ShapeRow{.name = "Fist", .grip = 1, .point = 0, .solid = true, .fist = true},
        ShapeRow{.name = "FistNotWanted", .grip = 1, .point = 0, .onFist = false, .solid = false, .fist = true},
        ShapeRow{.name = "PointingNotWanted", .grip = 0.95f, .point = 1, .onPoint = false, .solid = false, .fist = false},
        ShapeRow{.name = "HalfPointedIsNeither", .grip = 1, .point = 0.5f, .solid = false, .fist = false},
        ShapeRow{.name = "PointBeyondOneIsAFist", .grip = 1, .point = 1.5f, .onPoint = false, .solid = true, .fist = true},
        ShapeRow{.name = "AllPosesOpenHand", .grip = 0, .point = 0.5f, .allPoses = true, .solid = true, .fist = false},
        ShapeRow{.name = "HoldingSqueezed", .grip = 1, .point = 1, .holding = true, .solid = false, .fist = false},
        ShapeRow{.name = "AllPosesWhileHolding", .grip = 0, .point = 1, .allPoses = true, .holding = true, .solid = false,
                 .fist = false},
        ShapeRow{.name = "DuringGrabWhileHolding", .grip = 0, .point = 0, .duringGrab = true, .holding = true, .solid = true,
                 .fist = false},
        ShapeRow{.name = "DuringGrabWithoutHolding", .grip = 0, .point = 0, .duringGrab = true, .solid = false, .fist = false},
        ShapeRow{.name = "JustReleased", .grip = 1, .point = 1, .releasedAgo = 0.05, .solid = false, .fist = false},
        ShapeRow{.name = "ReleasedAWhileAgo", .grip = 1, .point = 1, .releasedAgo = 0.15, .solid = true, .fist = false},
        ShapeRow{.name = "DuringGrabDoesNotCoverJustReleased", .grip = 0, .point = 0, .allPoses = true, .duringGrab = true,
                 .releasedAgo = 0.05, .solid = false, .fist = false}),
    [](const ::testing::TestParamInfo<ShapeRow>& row) { return std::string(row.param.name); });

TEST(HandCollisionTest, AfterLettingGoTheHandStaysOffForATenthOfASecond) {
    Hand hand;
    hand.grabber->SetTicking(false);
    // Squeezed and pointing, a shape that is solid by itself, so only the hold and then the
    // release can explain the hand being off.
    hand.Shape(1, 1);
    hand.grabber->HeldGrabbable = hand.held;
    hand.world.Step();
    EXPECT_TRUE(hand.Off());
    // Imitates a release by hand, as the grabber does not tick: the held object is cleared and the
    // drop time is set to now.
    hand.grabber->HeldGrabbable.Reset();
    hand.grabber->LastDropTime = hand.world.GameTime();
    // The two checks fall about 0.08 s and 0.12 s after the release, leaving more than one frame
    // of 0.014 s on either side of the limit.
    hand.world.StepSeconds(0.08);
    EXPECT_TRUE(hand.Off()) << "the object is still leaving the hand";
    hand.world.StepSeconds(0.04);
    EXPECT_TRUE(hand.Solid()) << "then the grip counts again";
}

TEST(HandCollisionTest, WithoutAGrabberTheHandNeverHolds) {
    Hand hand;
    // With no grabber there is neither a held object nor a drop time to consult, so the shape
    // alone decides.
    hand.collision->HandGrabber.Reset();
    hand.Shape(1, 1);
    hand.world.Step();
    EXPECT_TRUE(hand.Solid());
}

// Focus away: the hand is off, whatever it does, until switched on again.
TEST(HandCollisionTest, SwitchedOffTheShapeNoLongerCounts) {
    Hand hand;
    hand.Shape(1, 1);
    hand.world.Step();
    ASSERT_TRUE(hand.Solid());
    hand.collision->SetColliders(false);
    EXPECT_TRUE(hand.Off()) << "at once";
    // Many frames pass with a shape that would be solid, and none of them may switch the colliders
    // back on.
    hand.world.StepSeconds(0.5);
    EXPECT_TRUE(hand.Off());
    EXPECT_FALSE(hand.collision->CollidersEnabled());

    // An open hand is chosen so that the two effects can be told apart: the call makes the hand
    // solid immediately, and the next frame's shape check turns it off.
    hand.Shape(0, 1);
    hand.collision->SetColliders(true);
    EXPECT_TRUE(hand.Solid()) << "switched on at once";
    hand.world.Step();
    EXPECT_TRUE(hand.Off()) << "and from the next frame on by the shape again";
}

// A real grab with a real controller: the frame in which the hand takes hold of a crate in its reach
// already leaves the hand off, so that the next physics step does not push the crate away.
TEST(HandCollisionTest, AHandThatTakesHoldIsNotSolidInTheNextStep) {
    RigWorld rig;
    rig.Floor();
    Transform* anchor = rig.trackingSpace->Find("RightHandAnchor");
    SceneObject& model = rig.World().Spawn("RightHand", anchor);
    // The model and the reach object both stay inactive until the controller, the collision
    // component and the grabber refer to each other, so none of them wakes half wired.
    model.SetActive(false);
    BoxCollider& palm = model.AddComponent<BoxCollider>();
    palm.SetSize({0.08f, 0.03f, 0.09f});
    model.AddComponent<RigidBody>().SetKinematic(true);
    HandController& control = model.AddComponent<HandController>();
    HandCollision& collision = model.AddComponent<HandCollision>();
    SceneObject& reach = rig.World().Spawn("RightGrabber", anchor);
    reach.SetActive(false);
    reach.AddComponent<RigidBody>().SetKinematic(true);
    SphereCollider& sphere = reach.AddComponent<SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(0.1f);
    reach.AddComponent<GrabbablesInTrigger>();
    Grabber& grabber = reach.AddComponent<Grabber>();
    grabber.HandSide = ControllerHand::Right;
    control.grabber = &grabber;
    collision.HandControl = &control;
    collision.HandGrabber = &grabber;
    model.SetActive(true);
    reach.SetActive(true);
    // Also carries the game past its first tenth of a second, which would count as just after a
    // release and hide the effect under test.
    rig.StepSeconds(0.5);

    SceneObject& crate = rig.World().Spawn("Crate");
    // Placed at the centre of the grabber's trigger, whose radius is 0.1, so the crate is within
    // reach without moving the hand.
    crate.GetTransform().SetPosition(reach.GetTransform().Position());
    crate.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    // Without gravity the crate stays in reach during the steps before the grip closes.
    crate.AddComponent<RigidBody>().SetUseGravity(false);
    crate.AddComponent<Grabbable>();
    rig.Step(3);
    ASSERT_FALSE(palm.IsEnabled()) << "an open hand";

    rig.SetGrip(Handedness::Right, 1);
    // Stops at the first frame in which something is held, so the palm is checked below without a
    // further step. The limit of ten frames ends the wait if no grab happens.
    for (int frame = 0; frame < 10 && !grabber.HeldGrabbable; ++frame) rig.Step();
    ASSERT_NE(grabber.HeldGrabbable.Get(), nullptr) << "the crate was in reach";
    EXPECT_FALSE(palm.IsEnabled());
}

}  // namespace
}  // namespace ballpoint
