/*
 * Drives a character capsule through small physics worlds and checks where it ends up, which
 * collision flags a move returns and whether it counts as grounded. Each test builds its own
 * world, places boxes, and then spawns a Player that moves by calls to Move, directly or through
 * Walk. Expected heights come from the capsule's geometry: its middle rests half its height plus
 * the skin width above a surface. Grounding is read after a move, so several tests begin with a
 * short downward move to settle the capsule on the floor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

// The gap the capsule keeps from surfaces. It must equal the component's default skin width, which
// the defaults test checks, because the expected positions are computed from it.
constexpr float SKIN = 0.08f;

// A player capsule (2 m tall, 0.5 m radius, origin at its middle) standing on a floor at y = 0.
struct Player {
    // The default position puts the middle 1.08 above the floor, where a settled capsule stands,
    // so tests start without a fall.
    explicit Player(PhysicsWorld& world, Vector3 position = {0, 1 + SKIN, 0})
        : capsule(world.World().Spawn("Player").AddComponent<CharacterCapsule>()) {
        capsule.GetTransform().SetPosition(position);
    }
    Vector3 Position() const { return capsule.GetTransform().Position(); }
    // Walks in small moves, as a frame's worth of motion at a time.
    void Walk(Vector3 motion, int moves) {
        for (int i = 0; i < moves; ++i) {
            // The small downward part keeps pressing the capsule to the floor, so that the last
            // move of a walk can still report ground.
            capsule.Move(motion + Vector3{0, -0.01f, 0});
        }
    }
    // Refers to a component in the world's scene, so the world must be declared before the Player
    // and outlive it.
    CharacterCapsule& capsule;
};

TEST(CharacterCapsuleTest, ANewCapsuleHasTheDefaults) {
    PhysicsWorld world;
    Player player(world);
    EXPECT_EQ(player.capsule.Height(), 2.0f);
    EXPECT_EQ(player.capsule.Radius(), 0.5f);
    EXPECT_EQ(player.capsule.SkinWidth(), SKIN);
    EXPECT_EQ(player.capsule.StepOffset(), 0.3f);
    EXPECT_EQ(player.capsule.SlopeLimit(), 45.0f);
    // No move has been made yet, and there is no floor in this world.
    EXPECT_FALSE(player.capsule.IsGrounded());
}

TEST(CharacterCapsuleTest, ItIsGroundedOnAFloorAndNotInTheAir) {
    PhysicsWorld world;
    world.Floor(0);
    Player player(world, {0, 1.5f, 0});
    // The middle goes from 1.5 to 1.3, which leaves the lower end 0.3 above the floor, more than
    // the skin width, so nothing is touched.
    EXPECT_EQ(player.capsule.Move({0, -0.2f, 0}), CollisionFlags::None);
    EXPECT_FALSE(player.capsule.IsGrounded());
    EXPECT_NEAR(player.Position().y, 1.3f, 1e-4f);

    // The move asks for 1.0 down but has about 0.22 to go, from 1.3 to 1.08.
    EXPECT_EQ(player.capsule.Move({0, -1.0f, 0}), CollisionFlags::Below);
    EXPECT_TRUE(player.capsule.IsGrounded());
    // It stands a skin width above the floor.
    EXPECT_NEAR(player.Position().y, 1.0f + SKIN, 0.002f);

    player.capsule.GetTransform().SetPosition({0, 5, 0});  // teleported up
    // The new position must hold, and not be overwritten by where the last move left the capsule.
    EXPECT_NEAR(player.Position().y, 5.0f, 1e-6f);
    EXPECT_EQ(player.capsule.Move({0, -0.1f, 0}), CollisionFlags::None);
    EXPECT_FALSE(player.capsule.IsGrounded());
}

TEST(CharacterCapsuleTest, ItSlidesAlongAWall) {
    PhysicsWorld world;
    world.Floor(0);
    world.StaticBox("Wall", {0, 1, 1.05f}, {10, 2, 0.1f});
    Player player(world);
    player.capsule.Move({0, -0.05f, 0});
    // Of the 0.8 asked for along z, just 0.42 is free, while the whole 0.5 along x should remain
    // as the slide.
    const CollisionFlags flags = player.capsule.Move({0.5f, 0, 0.8f});
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Sides));
    // Stopped at the wall (its face at z = 1, the capsule's radius and skin away) and slid along it.
    EXPECT_NEAR(player.Position().z, 1.0f - 0.5f - SKIN, 0.005f);
    EXPECT_NEAR(player.Position().x, 0.5f, 0.01f);
    EXPECT_NEAR(player.Position().y, 1.0f + SKIN, 0.005f);
}

// One step height in metres, and whether a capsule with the default step offset of 0.3 gets onto
// it.
struct StepRow {
    const char* name;
    float stepHeight;
    bool climbs;
};

class CharacterStepTest : public testing::TestWithParam<StepRow> {};

TEST_P(CharacterStepTest, StepsUpToTheStepOffsetAreClimbed) {
    const StepRow& row = GetParam();
    PhysicsWorld world;
    world.Floor(0);
    // The centre lies at half the height, so the box stands on the floor with its top at
    // stepHeight; it covers z from 1 to 3.
    world.StaticBox("Step", {0, row.stepHeight * 0.5f, 2}, {4, row.stepHeight, 2});
    Player player(world);
    player.capsule.Move({0, -0.05f, 0});
    player.Walk({0, 0, 0.05f}, 40);  // two metres towards the step, whose front is at z = 1
    if (row.climbs) {
        EXPECT_NEAR(player.Position().y, 1.0f + SKIN + row.stepHeight, 0.01f);
        EXPECT_GT(player.Position().z, 1.5f);
    } else {
        EXPECT_NEAR(player.Position().y, 1.0f + SKIN, 0.01f);
        // Held about where its rounded end (and skin) meets the step's edge or face, at z = 1;
        // pressing on, it slips back a little off the edge each time.
        const float belowCentre = std::max(0.0f, 0.5f + SKIN - row.stepHeight);
        // Horizontal distance from the centre of the rounded end to the edge, by Pythagoras. For a
        // 0.4 step the edge is 0.18 below that centre, so the reach is sqrt(0.3364 - 0.0324),
        // about 0.55, and z stays near 0.45. From 0.58 upwards belowCentre is 0 and the reach is
        // the full 0.58, as at a wall.
        const float reach = std::sqrt((0.5f + SKIN) * (0.5f + SKIN) - belowCentre * belowCentre);
        EXPECT_LT(player.Position().z, 1.0f - reach + 0.002f);
        EXPECT_GT(player.Position().z, 1.0f - reach - 0.02f);
    }
    EXPECT_TRUE(player.capsule.IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterStepTest,
                         testing::Values(StepRow{"Low", 0.1f, true}, StepRow{"JustBelowTheOffset", 0.25f, true},
                                         StepRow{"AboveTheOffset", 0.4f, false}, StepRow{"Wall", 1.5f, false}),
                         RowName{});

TEST(CharacterCapsuleTest, ItWalksUpGentleSlopesButNotSteepOnes) {
    // One slope on each side of the default limit of 45 degrees, each in a fresh world.
    for (const float degrees : {20.0f, 60.0f}) {
        PhysicsWorld world;
        world.Floor(0);
        BoxCollider& ramp = world.StaticBox("Ramp", {0, 0, 3}, {4, 0.2f, 4});
        // A positive turn about x tips Forward downwards, so the negated angle raises the far end
        // of the ramp.
        ramp.GetTransform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
        Player player(world);
        player.capsule.Move({0, -0.05f, 0});
        player.Walk({0, 0, 0.05f}, 80);  // to z = 4, where a gentle ramp is half a metre high
        if (degrees < 45) {
            EXPECT_GT(player.Position().y, 1.3f) << degrees;
        } else {
            EXPECT_LT(player.Position().y, 1.0f + SKIN + 0.35f) << degrees;
        }
    }
}

TEST(CharacterCapsuleTest, AMoveUpIntoACeilingReportsAbove) {
    PhysicsWorld world;
    world.Floor(0);
    world.StaticBox("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});
    Player player(world);
    // The underside of the ceiling is at 2.5, so the middle stops at 1.42 after rising about 0.34
    // of the 1 asked for.
    EXPECT_EQ(player.capsule.Move({0, 1, 0}), CollisionFlags::Above);
    EXPECT_NEAR(player.Position().y, 2.5f - 1.0f - SKIN, 0.005f);
}

TEST(CharacterCapsuleTest, TriggersAndIgnoredLayersDoNotBlockIt) {
    PhysicsWorld world;
    world.Floor(0);
    world.StaticBox("Sensor", {0, 1, 1}, {4, 2, 0.1f}).SetTrigger(true);
    BoxCollider& glass = world.StaticBox("Glass", {0, 1, 2}, {4, 2, 0.1f});
    glass.Owner().SetLayer(Layers::UI);
    Player player(world);
    Physics::SetLayerCollision(Layers::DEFAULT, Layers::UI, false);
    player.capsule.Move({0, -0.05f, 0});
    // Three metres of walking lead through the sensor at z = 1 and the glass at z = 2; being
    // stopped by either would leave z well short of 2.9.
    player.Walk({0, 0, 0.1f}, 30);
    EXPECT_GT(player.Position().z, 2.9f);
}

TEST(CharacterCapsuleTest, RigidBodiesLandOnItUnlessItIsDisabled) {
    PhysicsWorld world;
    Player player(world, {0, 0, 0});
    RigidBody& ball = world.Ball("Ball", {0, 1.5f, 0}, 0.1f);
    world.StepSeconds(1.0);
    // The capsule's top is at y = 1 and the ball's radius is 0.1. The skin width does not count
    // for bodies that land on it.
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.1f, 0.005f);

    // Disabling must stop both roles: Move does nothing and reports None, and the ball that rested
    // on top falls through where the capsule was.
    player.capsule.SetEnabled(false);
    EXPECT_EQ(player.capsule.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(player.Position(), Vector3::Zero());
    world.StepSeconds(1.0);
    EXPECT_LT(ball.GetTransform().Position().y, 0.0f);
}

TEST(CharacterCapsuleTest, ItIsPushedOutOfWhatItWasPutInto) {
    PhysicsWorld world;
    world.Floor(0);
    Player player(world, {0, 0.8f, 0});  // 0.28 m into the floor
    player.capsule.Move({0, -0.01f, 0});
    // Above 1.0 the lower end is clear of the floor. The check does not ask for the full skin
    // width to be restored by one move.
    EXPECT_GT(player.Position().y, 1.0f);
    EXPECT_TRUE(player.capsule.IsGrounded());
}

}  // namespace
}  // namespace ballpoint
