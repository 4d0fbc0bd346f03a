/*
 * Checks how joints hold, drive, limit and release a body over simulated time. Many tests use
 * Grip, a kinematic hand at the origin joined to a dynamic crate, choose drives or axis motions,
 * step the world and measure where the crate ended up. Gravity is left on where falling would
 * reveal a joint that does not hold, and switched off where it would blur a drive or a limit. The
 * last tests cover joints that lack a connected body, lose it, or have no rigid body to act on.
 */
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsWorld.h"

namespace ballpoint {
namespace {

// A kinematic hand at the origin holding a joint, and a crate it may be connected to.
struct Grip {
    explicit Grip(PhysicsWorld& world, Vector3 cratePosition = {0.5f, 0, 0})
        : hand(world.Crate("Hand", {0, 0, 0}, {0.05f, 0.05f, 0.05f})),
          crate(world.Crate("Crate", cratePosition, {0.1f, 0.1f, 0.1f})) {
        hand.SetKinematic(true);
    }
    // Connected the way a held object is snapped to a hand: the crate's origin onto the hand's.
    ConfigurableJoint& Snap() {
        // Automatic anchoring is switched off before the body is connected. Otherwise the anchor
        // would be worked out from the current poses, and the crate would be held at its distance
        // instead of being drawn to the hand.
        ConfigurableJoint& joint = hand.Owner().AddComponent<ConfigurableJoint>();
        joint.SetAutoConfigureConnectedAnchor(false);
        joint.SetConnectedAnchor(Vector3::Zero());
        joint.SetConnectedBody(&crate);
        return joint;
    }
    // Measured from the world origin, so it equals the distance to the hand only while the hand
    // stays there.
    float Distance() const { return crate.GetTransform().Position().Magnitude(); }

    RigidBody& hand;
    RigidBody& crate;
};

void DriveAll(ConfigurableJoint& joint, float spring, float damper) {
    joint.SetXDrive({spring, damper});
    joint.SetYDrive({spring, damper});
    joint.SetZDrive({spring, damper});
}

TEST(JointTest, PositionDrivesPullTheConnectedBodyToTheAnchor) {
    PhysicsWorld world;
    Grip grip(world);
    grip.crate.SetUseGravity(false);
    ConfigurableJoint& joint = grip.Snap();
    DriveAll(joint, 3000, 10);

    // An early look shows that the crate is pulled in by a force over time; the second, longer run
    // shows that it arrives and comes to rest without ringing on.
    world.StepSeconds(0.1);
    const float early = grip.Distance();
    EXPECT_LT(early, 0.5f);
    world.StepSeconds(1.5);
    EXPECT_LT(grip.Distance(), 0.01f);
    EXPECT_LT(grip.crate.Velocity().Magnitude(), 0.05f);
}

TEST(JointTest, DrivesHoldABodyUpAgainstGravity) {
    PhysicsWorld world;
    // The crate starts 0.2 below the hand, so the drives must lift it as well as carry it. A small
    // sag under its weight is allowed, up to 0.05.
    Grip grip(world, {0, -0.2f, 0});
    ConfigurableJoint& joint = grip.Snap();
    DriveAll(joint, 3000, 10);
    world.StepSeconds(2.0);
    EXPECT_GT(grip.crate.GetTransform().Position().y, -0.05f);
}

TEST(JointTest, TheSlerpDriveTurnsTheBodyBackToItsRestRotation) {
    PhysicsWorld world;
    Grip grip(world, {0, 0, 0});
    grip.crate.SetUseGravity(false);
    ConfigurableJoint& joint = grip.Snap();
    DriveAll(joint, 3000, 10);
    joint.SetRotationDriveMode(RotationDriveMode::Slerp);
    joint.SetSlerpDrive({0.5f, 0.01f});
    // One step with the crate unturned comes first, so that the joint is running with that
    // rotation as its rest before the crate is turned.
    world.Step();
    grip.crate.GetTransform().SetRotation(Quaternion::Euler(0, 60, 0));
    world.Step();
    // After a single step most of the 60 degrees must remain: the drive turns the crate back
    // gradually and does not snap it.
    EXPECT_GT(Quaternion::Angle(grip.crate.GetTransform().Rotation(), Quaternion::Identity()), 55.0f);
    world.StepSeconds(2.0);
    EXPECT_LT(Quaternion::Angle(grip.crate.GetTransform().Rotation(), Quaternion::Identity()), 3.0f);

    // Without a rotation drive it stays turned.
    joint.SetSlerpDrive({});
    grip.crate.GetTransform().SetRotation(Quaternion::Euler(0, 60, 0));
    world.StepSeconds(1.0);
    EXPECT_NEAR(Quaternion::Angle(grip.crate.GetTransform().Rotation(), Quaternion::Identity()), 60.0f, 1.0f);
}

TEST(JointTest, LockedAxesCarryTheBodyWithTheHand) {
    PhysicsWorld world;
    Grip grip(world, {0, 0, 0});
    ConfigurableJoint& joint = grip.Snap();
    for (int axis = 0; axis < 6; ++axis) joint.SetMotion(axis, JointMotion::Limited);  // limits of zero: locked
    // Moves the hand in 72 equal steps from 0 to 0.5; at i = 36 it is at 0.25. Gravity stays on,
    // so the y check also shows that the crate does not sag on the way.
    for (int i = 1; i <= 72; ++i) {
        grip.hand.MovePosition({0.5f * i / 72.0f, 0, 0});
        world.Step();
    }
    EXPECT_NEAR(grip.crate.GetTransform().Position().x, 0.5f, 0.01f);
    EXPECT_NEAR(grip.crate.GetTransform().Position().y, 0.0f, 0.01f);
}

TEST(JointTest, FreeUndrivenAxesLetTheBodyGo) {
    PhysicsWorld world;
    Grip grip(world, {0, 0, 0});
    // Connecting alone sets neither a drive nor a limit, so the crate falls as if it were not
    // joined.
    grip.Snap();
    world.StepSeconds(0.5);
    EXPECT_LT(grip.crate.GetTransform().Position().y, -1.0f);
}

TEST(JointTest, ALinearLimitLetsTheBodyHangThatFar) {
    PhysicsWorld world;
    Grip grip(world, {0, 0, 0});
    ConfigurableJoint& joint = grip.Snap();
    joint.SetYMotion(JointMotion::Limited);
    joint.SetXMotion(JointMotion::Locked);
    joint.SetZMotion(JointMotion::Locked);
    // The limit is a distance from the anchor, so with x and z locked the crate drops from y 0 and
    // hangs at -0.1.
    joint.SetLinearLimit({0.1f});
    world.StepSeconds(1.0);
    EXPECT_NEAR(grip.crate.GetTransform().Position().y, -0.1f, 0.01f);
}

// A body given a velocity towards the limit every step (as a held knob is) gets to the limit, however
// fast it is pushed, and holds there; away from it, it moves freely.
TEST(JointTest, ABodyPushedEveryStepReachesItsLinearLimitAndHoldsThere) {
    for (float speed : {0.05f, 0.5f, 2.0f}) {
        SCOPED_TRACE(speed);
        PhysicsWorld world;
        Grip grip(world, {0, 0, 0});
        grip.crate.SetUseGravity(false);
        ConfigurableJoint& joint = grip.Snap();
        // Locks axes 1 to 5 and leaves axis 0, which is x, to be limited in the next line. The
        // crate can then slide along x and do nothing else.
        for (int axis = 1; axis < 6; ++axis) joint.SetMotion(axis, JointMotion::Locked);
        joint.SetXMotion(JointMotion::Limited);
        joint.SetLinearLimit({0.03f});
        world.Step();
        for (int i = 0; i < 72; ++i) {
            // The velocity is set again before each step, so the limit has to stop a push that is
            // renewed each time. The tight tolerance below rules out both stopping short and
            // overshooting, at slow and fast speeds alike.
            grip.crate.SetVelocity({speed, 0, 0});
            world.Step();
        }
        EXPECT_NEAR(grip.crate.GetTransform().Position().x, 0.03f, 0.0002f);
        // Nine steps back must cover more than 0.04, from 0.03 to beyond -0.01, which leaves no
        // room for sticking to the limit.
        for (int i = 0; i < 9; ++i) {
            grip.crate.SetVelocity({-0.4f, 0, 0});
            world.Step();
        }
        EXPECT_LT(grip.crate.GetTransform().Position().x, -0.01f) << "it leaves the limit at once";
    }
}

TEST(JointTest, AFixedJointHoldsAndLetsGoWhenDestroyed) {
    PhysicsWorld world;
    Grip grip(world);
    FixedJoint& joint = grip.hand.Owner().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&grip.crate);
    world.StepSeconds(1.0);
    EXPECT_NEAR(grip.crate.GetTransform().Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(grip.crate.GetTransform().Position().x, 0.5f, 0.01f);
    // The auto-configured connected anchor is where the hand's anchor was, in the crate's space.
    EXPECT_TRUE(Vector3::Approximately(joint.ConnectedAnchor(), {-0.5f, 0, 0}, 0.01f));

    // Destroying the joint component releases the crate but leaves both bodies in place, so
    // gravity takes over.
    Destroy(joint);
    world.StepSeconds(0.5);
    EXPECT_LT(grip.crate.GetTransform().Position().y, -0.5f);

    // Added again at run time, it holds the crate where it is now.
    grip.crate.SetVelocity(Vector3::Zero());
    const float caught = grip.crate.GetTransform().Position().y;
    grip.hand.Owner().AddComponent<FixedJoint>().SetConnectedBody(&grip.crate);
    world.StepSeconds(0.5);
    EXPECT_NEAR(grip.crate.GetTransform().Position().y, caught, 0.02f);
}

TEST(JointTest, AJointWithoutAConnectedBodyHoldsToTheWorld) {
    PhysicsWorld world;
    RigidBody& lamp = world.Crate("Lamp", {0, 2, 0}, {0.1f, 0.1f, 0.1f});
    // No connected body is set, so the locked axes tie the lamp to a fixed point in the world, and
    // it keeps its height of 2 under gravity.
    ConfigurableJoint& joint = lamp.Owner().AddComponent<ConfigurableJoint>();
    joint.SetXMotion(JointMotion::Locked);
    joint.SetYMotion(JointMotion::Locked);
    joint.SetZMotion(JointMotion::Locked);
    world.StepSeconds(1.0);
    EXPECT_NEAR(lamp.GetTransform().Position().y, 2.0f, 0.01f);
}

TEST(JointTest, DestroyingTheConnectedBodyLeavesTheJointIdle) {
    PhysicsWorld world;
    Grip grip(world);
    FixedJoint& joint = grip.hand.Owner().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&grip.crate);
    world.StepSeconds(0.2);
    Destroy(grip.crate.Owner());
    world.StepSeconds(0.2);
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    // The hand must neither move nor be disturbed when the other end of its joint disappears.
    EXPECT_EQ(grip.hand.GetTransform().Position(), Vector3::Zero());
}

TEST(JointTest, AJointWithoutARigidBodyLogsOnce) {
    PhysicsWorld world;
    SceneObject& object = world.World().Spawn("Bare");
    auto& joint = object.AddComponent<FixedJoint>();
    world.Step();
    // Changing the anchor touches the joint again between two steps, which must not bring the
    // message a second time.
    joint.SetAnchor({0, 1, 0});
    world.Step();
    EXPECT_EQ(world.Log().Count("The joint on 'Bare' has no rigid body on its object; it does nothing."), 1);
}

}  // namespace
}  // namespace ballpoint
