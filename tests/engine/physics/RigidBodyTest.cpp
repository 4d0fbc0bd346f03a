/*
 * Checks how a RigidBody moves under gravity, forces, drag, constraints and kinematic moves, and
 * how it sleeps, wakes and is destroyed. Each test but the last builds a PhysicsWorld, sets up one
 * or more bodies, steps a known number of frames and compares transform and velocity with values
 * worked out by hand. A frame is one physics step of 1/72 s, so Step(n) gives exact formulas,
 * while StepSeconds serves where a body only has to settle or travel roughly. Several tests step
 * once before acting, so that the body is already part of the simulation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/MathPrint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactJournal.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

// The usage example: a ball dropped on a floor falls, lands and rests on it, its transform
// following the simulation.
TEST(RigidBodyTest, ABallFallsOntoTheFloorAndRestsOnIt) {
    PhysicsWorld world;
    world.Floor(0);
    RigidBody& ball = world.Ball("Ball", {0, 1, 0}, 0.025f);

    // Few enough steps that the ball is still in the air, having fallen about 0.2 of the 0.975 m
    // to its resting height.
    const int steps = 14;
    world.Step(steps);
    // Each step adds g * step to the speed, then moves by the speed.
    const float drop = 9.81f * PhysicsWorld::STEP * PhysicsWorld::STEP * steps * (steps + 1) / 2;
    // The sum 1 + 2 + ... + 14 = 105 gives a drop of 9.81 * 105 / 5184 = 0.1987. The textbook half
    // g t squared gives 0.1854, which this tolerance would reject, so the test pins the order of
    // speed first, then position.
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f - drop, 1e-4f);
    EXPECT_NEAR(ball.Velocity().y, -9.81f * PhysicsWorld::STEP * steps, 1e-4f);

    world.StepSeconds(1.5);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.025f, 0.001f);
    EXPECT_NEAR(ball.Velocity().Magnitude(), 0.0f, 0.01f);
}

TEST(RigidBodyTest, ANewBodyHasTheDefaultsOfANewComponent) {
    PhysicsWorld world;
    // Nothing is set and no step is run, so the values can be compared exactly.
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    EXPECT_EQ(body.Mass(), 1.0f);
    EXPECT_EQ(body.Drag(), 0.0f);
    EXPECT_EQ(body.AngularDrag(), 0.05f);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(body.Interpolation(), RigidBodyInterpolation::None);
    EXPECT_EQ(body.CollisionDetection(), CollisionDetectionMode::Discrete);
    EXPECT_EQ(body.Constraints(), RigidBodyConstraints::None);
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
}

TEST(RigidBodyTest, WithoutGravityABodyKeepsItsVelocity) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    world.StepSeconds(1.0);
    // The tolerance is a little more than the 1/72 m the body covers in one step.
    EXPECT_NEAR(body.GetTransform().Position().x, 1.0f, 0.02f);
    EXPECT_NEAR(body.GetTransform().Position().y, 1.0f, 1e-4f);
}

TEST(RigidBodyTest, DragSlowsABodyDown) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    body.SetDrag(1.0f);
    body.SetVelocity({1, 0, 0});
    world.StepSeconds(1.0);
    // Each step keeps 1 / (1 + drag * step) of the velocity.
    EXPECT_NEAR(body.Velocity().x, std::pow(1.0f / (1.0f + PhysicsWorld::STEP), 72.0f), 0.01f);
}

TEST(RigidBodyTest, ChangingGravityChangesHowBodiesFall) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    // Set after the ball exists, so a change must reach bodies already in the world. It replaces
    // the old gravity rather than adding to it, hence no speed along y.
    Physics::SetGravity({0, 0, 2});
    world.StepSeconds(1.0);
    EXPECT_NEAR(body.Velocity().z, 2.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);
}

struct ForceRow {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one call of 1 along x and one step
};

class ForceModeTest : public testing::TestWithParam<ForceRow> {};

TEST_P(ForceModeTest, OneCallGivesTheSpeedOfItsMode) {
    const ForceRow& row = GetParam();
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    body.SetMass(row.mass);
    // The body joins the simulation before it is pushed, so the next step measures the force
    // alone.
    world.Step();
    body.AddForce({1, 0, 0}, row.mode);
    world.Step();
    EXPECT_NEAR(body.Velocity().x, row.expectedSpeed, 1e-4f);
    // Nothing keeps pushing after that step.
    world.Step(10);
    EXPECT_NEAR(body.Velocity().x, row.expectedSpeed, 1e-4f);
}

// Force and Impulse divide by the mass; Force and Acceleration are scaled by the step. With mass 2
// and a push of 1 the four speeds are 1/144, 1/72, 0.5 and 1. A mass of 1 would make Force equal
// Acceleration and Impulse equal VelocityChange, hiding a mix-up.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    testing::Values(ForceRow{"Force", ForceMode::Force, 2.0f, PhysicsWorld::STEP / 2.0f},
                    ForceRow{"Acceleration", ForceMode::Acceleration, 2.0f, PhysicsWorld::STEP},
                    ForceRow{"Impulse", ForceMode::Impulse, 2.0f, 0.5f},
                    ForceRow{"VelocityChange", ForceMode::VelocityChange, 2.0f, 1.0f}),
    RowName{});

TEST(RigidBodyTest, AContinuousForcePushesOncePerCall) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    world.Step();
    for (int call = 1; call <= 3; ++call) {
        // The default mode acts for one step only, so a steady push needs a call before every
        // step. With mass 1 each call adds 1/72, giving 3/72 after the third.
        body.AddForce({1, 0, 0});
        world.Step();
        EXPECT_NEAR(body.Velocity().x, call * PhysicsWorld::STEP, 1e-5f) << "after call " << call;
    }
    world.Step(5);
    EXPECT_NEAR(body.Velocity().x, 3 * PhysicsWorld::STEP, 1e-5f);
}

TEST(RigidBodyTest, ForcesDoNotMoveKinematicBodies) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetKinematic(true);
    world.Step();
    body.AddForce({100, 0, 0}, ForceMode::Impulse);
    body.SetVelocity({5, 0, 0});
    world.Step(10);
    // Compared exactly: neither the impulse nor the set velocity may move the body at all, and
    // gravity may not either.
    EXPECT_EQ(body.GetTransform().Position(), (Vector3{0, 1, 0}));
}

TEST(RigidBodyTest, SwitchingKinematicKeepsThePoseAndStartsAtRest) {
    PhysicsWorld world;
    RigidBody& ball = world.Ball("Ball", {0, 1, 0});
    world.StepSeconds(0.3);
    ASSERT_LT(ball.Velocity().y, -2.0f);

    ball.SetKinematic(true);
    // Both velocities are cleared while the body is kinematic, and the test expects them to be
    // still zero after the switch back.
    ball.SetVelocity(Vector3::Zero());
    ball.SetAngularVelocity(Vector3::Zero());
    const Vector3 held = ball.GetTransform().Position();
    world.StepSeconds(0.5);
    EXPECT_EQ(ball.GetTransform().Position(), held);

    // Back to dynamic: it falls from rest where it was held, not with its old speed.
    ball.SetKinematic(false);
    EXPECT_EQ(ball.Velocity(), Vector3::Zero());
    world.Step();
    EXPECT_NEAR(ball.Velocity().y, -9.81f * PhysicsWorld::STEP, 1e-3f);
    // The first step from rest drops it 9.81 / 5184 = 0.0019, just inside the tolerance.
    EXPECT_NEAR(ball.GetTransform().Position().y, held.y, 0.002f);
}

TEST(RigidBodyTest, SettingTheTransformTeleportsABody) {
    PhysicsWorld world;
    RigidBody& ball = world.Ball("Ball", {0, 1, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, 0, 1});
    world.Step();
    // The jump must not be read as motion: 5 m in one step would be 360 m/s along x. The old
    // velocity carries on from the new place, adding one step along z.
    ball.GetTransform().SetPosition({5, 5, 5});
    world.Step();
    EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 5.0f + PhysicsWorld::STEP, 1e-4f);
    EXPECT_NEAR(ball.Velocity().z, 1.0f, 1e-5f);
}

TEST(RigidBodyTest, AKinematicPhysicsMoveCarriesTheBodyAndItsTransform) {
    PhysicsWorld world;
    RigidBody& body = world.Crate("Paddle", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f});
    body.SetKinematic(true);
    world.Step();
    body.MovePosition({0.1f, 0.5f, 0});
    body.MoveRotation(Quaternion::Euler(0, 90, 0));
    // The move calls only set a target; the transform stays put until the next step carries it
    // out.
    EXPECT_EQ(body.GetTransform().Position(), (Vector3{0, 0.5f, 0}));
    world.Step();
    EXPECT_TRUE(Vector3::Approximately(body.GetTransform().Position(), {0.1f, 0.5f, 0}, 1e-5f));
    // A quarter turn in one step is about 113 rad/s, so a kinematic turn is not held to the limit
    // of 7 that cuts a dynamic body's spin.
    EXPECT_TRUE(Quaternion::Approximately(body.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0), 0.01f));
    // During the move it had the velocity of the move.
    EXPECT_NEAR(body.Velocity().x, 0.1f / PhysicsWorld::STEP, 0.01f);
}

TEST(RigidBodyTest, AKinematicPhysicsMovePushesWhatIsInTheWay) {
    PhysicsWorld world;
    world.Floor(0);
    RigidBody& pusher = world.Crate("Pusher", {-0.3f, 0.1f, 0}, {0.2f, 0.2f, 0.2f});
    pusher.SetKinematic(true);
    RigidBody& crate = world.Crate("Crate", {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f});
    world.StepSeconds(0.5);
    for (int i = 1; i <= 72; ++i) {
        // Each target is worked out from the start, so no error adds up. The pusher goes from -0.3
        // to 0.2 and its front face ends at 0.3, which leaves the crate's centre near 0.35.
        pusher.MovePosition({-0.3f + 0.5f * i / 72.0f, 0.1f, 0});
        world.Step();
    }
    EXPECT_GT(crate.GetTransform().Position().x, 0.1f);
}

TEST(RigidBodyTest, ABallRidingAKinematicPlatformKeepsItsContactWhenThePlatformStops) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    RigidBody& platform = world.Crate("Platform", {0, 0, 0}, {0.4f, 0.05f, 0.4f});
    platform.SetKinematic(true);
    RigidBody& ball = world.Ball("Ball", {0, 0.06f, 0});
    ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    world.StepSeconds(0.5);
    for (int i = 1; i <= 72; ++i) {
        platform.MovePosition({0, 0.1f * i / 72.0f, 0});
        world.Step();
    }
    // The platform's half thickness and the ball's radius are 0.025 each, so the ball's centre
    // rides 0.05 above the platform's.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + 0.05f, 0.002f);
    world.StepSeconds(0.3);
    // Cleared so that the counts below cover only the long rest. A contact dropped and made again
    // would show as an end and a start, even with the ball at the right height.
    journal.clear();
    // Long after the last move, the platform rests again; the ball stays on it, still touching.
    world.StepSeconds(3.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + 0.05f, 0.002f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ball.CollisionEnd:Platform"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ball.CollisionStart:Platform"), 0);
    // And it can be moved again.
    platform.MovePosition({0.1f, 0.1f, 0});
    world.Step();
    EXPECT_NEAR(platform.GetTransform().Position().x, 0.1f, 1e-5f);
}

TEST(RigidBodyTest, FrozenAxesDoNotMove) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    // Gravity stays on, so the frozen y axis has to hold against it while x stays free, and the
    // torque has to leave the rotation unchanged.
    body.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
    body.SetVelocity({1, 0, 0});
    body.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    world.StepSeconds(0.5);
    EXPECT_NEAR(body.GetTransform().Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_TRUE(Quaternion::Approximately(body.GetTransform().Rotation(), Quaternion::Identity(), 0.01f));
}

TEST(RigidBodyTest, TurningIsCutAtTheMaximumAngularVelocity) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    body.SetAngularVelocity({0, 50, 0});
    world.Step();
    // No maximum is set here, so 7 is the default. The tolerance leaves room for one step of
    // angular drag, about 0.005.
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), 7.0f, 0.01f);
}

TEST(RigidBodyTest, VelocitiesSetBeforeTheBodyTakesPartAreKept) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 2});
    // Read back before any step, so the body must keep the value itself and hand it over when it
    // joins the simulation.
    EXPECT_EQ(body.Velocity(), (Vector3{0, 0, 2}));
    world.Step();
    EXPECT_NEAR(body.GetTransform().Position().z, 2.0f * PhysicsWorld::STEP, 1e-5f);
}

TEST(RigidBodyTest, NonFiniteVelocitiesAreIgnored) {
    PhysicsWorld world;
    RigidBody& body = world.Ball("Ball", {0, 1, 0});
    body.SetUseGravity(false);
    // Unlike the test above, the body is already simulated when the bad values arrive. The step
    // after them would spread a NaN or infinity into the position if either were let in.
    world.Step();
    body.SetVelocity({std::nanf(""), 0, 0});
    body.AddForce({INFINITY, 0, 0}, ForceMode::Impulse);
    world.Step();
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    EXPECT_EQ(body.GetTransform().Position(), (Vector3{0, 1, 0}));
}

TEST(RigidBodyTest, ABodyAtRestFallsAsleepAndWakesWhenPushed) {
    PhysicsWorld world;
    world.Floor(0);
    RigidBody& crate = world.Crate("Crate", {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f});
    world.StepSeconds(3.0);
    EXPECT_TRUE(crate.IsSleeping());
    crate.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Checked before the next step: the push itself wakes the body.
    EXPECT_FALSE(crate.IsSleeping());
    world.Step(5);
    EXPECT_GT(crate.GetTransform().Position().z, 0.01f);
}

TEST(RigidBodyTest, ADestroyedBodyLeavesItsColliderStatic) {
    PhysicsWorld world;
    RigidBody& body = world.Crate("Crate", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    world.Step();
    BoxCollider* box = body.GetComponent<BoxCollider>();
    ASSERT_EQ(box->AttachedRigidBody(), &body);
    Ref<RigidBody> handle(body);
    Destroy(body);
    // From here on `body` must not be used; the handle reads as empty, while the box on the same
    // object lives on.
    world.Step();
    EXPECT_FALSE(handle);
    // Somewhat below 1, as the crate fell while it still had its body. Being static now, it must
    // keep exactly this height.
    const float height = box->GetTransform().Position().y;
    EXPECT_EQ(box->AttachedRigidBody(), nullptr);
    world.StepSeconds(0.5);
    EXPECT_EQ(box->GetTransform().Position().y, height);
    // A ball dropped on it now lands on a static box.
    RigidBody& ball = world.Ball("Ball", {0, height + 0.5f, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, height + 0.05f + 0.025f, 0.002f);
}

TEST(RigidBodyTest, WithoutAModuleABodyLogsOnceAndDoesNothing) {
    // A bare TestWorld, without the module that a PhysicsWorld brings along.
    TestWorld world(PhysicsWorld::STEP, PhysicsWorld::STEP);
    SceneObject& object = world.Spawn("Loner");
    RigidBody& body = object.AddComponent<RigidBody>();
    // Turning the body off and on gives it a second chance to log, and the count must still be 1.
    body.SetEnabled(false);
    body.SetEnabled(true);
    world.Step(3);
    EXPECT_EQ(world.Log().Count("No physics module is running: the rigid body on 'Loner' does nothing."), 1);
    EXPECT_EQ(object.GetTransform().Position(), Vector3::Zero());
}

}  // namespace
}  // namespace ballpoint
