/*
 * Checks what rays, sphere casts and sphere overlaps find, and how layers, triggers and ignored
 * pairs decide which colliders meet. Each test builds its own PhysicsWorld first, because the
 * Physics calls name no world and work on the colliders that world holds. The query tests read
 * their answer straight from the hit or the list, mostly without stepping. The pair and layer
 * tests step the world and judge by height: a ball held by a surface rests one radius above it,
 * and a ball let through ends up lower.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactJournal.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using testing::ElementsAre;

// Along +z: a trigger at 1 (layer Default), a wall on "Drawing" at 2, a wall on "Ignore Raycast" at 3.
struct Corridor {
    // Every box is 0.1 thick along z, so a ray from the origin meets the near faces at 0.95, 1.95
    // and 2.95.
    explicit Corridor(PhysicsWorld& world)
        : trigger(world.StaticBox("Trigger", {0, 0, 1}, {1, 1, 0.1f})),
          drawing(world.StaticBox("Drawing", {0, 0, 2}, {1, 1, 0.1f})),
          hidden(world.StaticBox("Hidden", {0, 0, 3}, {1, 1, 0.1f})) {
        trigger.SetTrigger(true);
        drawing.Owner().SetLayer(Layers::DRAWING);
        hidden.Owner().SetLayer(Layers::IGNORE_RAYCAST);
    }
    // These refer to components living in the world passed in, so a Corridor must not be used
    // after that world is gone.
    BoxCollider& trigger;
    BoxCollider& drawing;
    BoxCollider& hidden;
};

struct RayRow {
    const char* name;
    std::uint32_t mask;
    QueryTriggers triggers;
    // Counts only when `triggers` is UseGlobal; the IgnoreTriggers and CollideOverridesGlobal rows
    // set it against their own choice to show that the choice wins.
    bool globalHitsTriggers;
    const char* expected;  // name of the object hit, or "" for none
};

class RaycastFilterTest : public testing::TestWithParam<RayRow> {};

TEST_P(RaycastFilterTest, TheClosestColliderTheMaskAndTriggerChoiceAllow) {
    const RayRow& row = GetParam();
    PhysicsWorld world;
    Corridor corridor(world);
    Physics::SetQueriesHitTriggers(row.globalHitsTriggers);
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 10.0f, row.mask, row.triggers);
    // A miss becomes an empty string, the table's mark for no hit, and hit.collider is read only
    // after a find.
    EXPECT_EQ(found ? hit.collider->Owner().Name() : std::string(), row.expected);
}

// DefaultLayersSkipIgnoreRaycast masks to Default alone, where the trigger is the one collider,
// and ignores triggers, so nothing is left to hit. EmptyMask accepts triggers but has no layer bit
// set, so it finds nothing either.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastFilterTest,
    testing::Values(RayRow{"DefaultsHitTheTrigger", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggers::UseGlobal, true, "Trigger"},
                    RayRow{"GlobalSettingSkipsTriggers", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggers::UseGlobal, false, "Drawing"},
                    RayRow{"IgnoreTriggers", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggers::Ignore, true, "Drawing"},
                    RayRow{"CollideOverridesGlobal", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggers::Collide, false, "Trigger"},
                    RayRow{"DrawingOnly", Layers::MaskOf(Layers::DRAWING), QueryTriggers::Collide, true, "Drawing"},
                    RayRow{"DefaultLayersSkipIgnoreRaycast", Layers::MaskOf(Layers::DEFAULT), QueryTriggers::Ignore, true, ""},
                    RayRow{"AllLayersReachIgnoreRaycast", Layers::MaskOf(Layers::IGNORE_RAYCAST), QueryTriggers::Ignore, true, "Hidden"},
                    RayRow{"EmptyMask", 0, QueryTriggers::Collide, true, ""}),
    RowName{});

TEST(QueryTest, ARaycastHitReportsPointNormalDistanceAndBody) {
    PhysicsWorld world;
    RigidBody& crate = world.Crate("Crate", {0, 0, 2}, {1, 1, 1});
    crate.SetKinematic(true);
    RaycastHit hit;
    // The ray runs 0.2 and 0.1 off the axis, inside the crate's half size of 0.5, so the hit point
    // keeps those offsets. The near face lies at 2 - 0.5 = 1.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.1f, 0}, Vector3::Forward()), hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(hit.point, {0.2f, 0.1f, 1.5f}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Back(), 1e-4f));
    EXPECT_EQ(hit.rigidBody, &crate);
    // A length of 1.4 ends the ray 0.1 short of the face.
    EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 0.1f, 0}, Vector3::Forward()), hit, 1.4f));
    EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 0.1f, 0}, Vector3::Back()), hit));
}

TEST(QueryTest, RaycastAllReportsEveryColliderNearestFirst) {
    PhysicsWorld world;
    Corridor corridor(world);
    // Shooting back from z = 5 makes nearest first the reverse of creation order, so the names
    // prove a sort by distance. ALL_LAYERS lets Hidden in, and Collide lets the trigger in.
    const auto hits = Physics::RaycastAll(Ray({0, 0, 5}, Vector3::Back()), 10.0f, Physics::ALL_LAYERS, QueryTriggers::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->Owner().Name());
    EXPECT_THAT(names, ElementsAre("Hidden", "Drawing", "Trigger"));
    // Hidden's face on this side is at z = 3.05, and 5 - 3.05 = 1.95.
    EXPECT_NEAR(hits[0].distance, 1.95f, 1e-4f);
}

TEST(QueryTest, ASphereCastFindsWhatARayWouldMiss) {
    PhysicsWorld world;
    BoxCollider& post = world.StaticBox("Post", {0.3f, 0, 2}, {0.2f, 2, 0.2f});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 5));
    // The post begins at x = 0.2, within the sphere's 0.25. The sphere meets the post's edge when
    // its centre is sqrt(0.25 * 0.25 - 0.2 * 0.2) = 0.15 short of z = 1.9, a distance of 1.75.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, Vector3::Forward(), hit, 5));
    EXPECT_EQ(hit.collider, &post);
    // The sphere touches the post's near face, 1.9 m ahead, just past where the centre line runs.
    EXPECT_GT(hit.distance, 1.7f);
    EXPECT_LT(hit.distance, 1.9f);
    // A radius of 0.05 passes the post with 0.15 to spare.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.05f, Vector3::Forward(), hit, 5));
}

TEST(QueryTest, SphereOverlapListsTheCollidersInsideInCreationOrder) {
    PhysicsWorld world;
    BoxCollider& first = world.StaticBox("First", {0.4f, 0, 0}, {0.2f, 0.2f, 0.2f});
    BoxCollider& far = world.StaticBox("Far", {2, 0, 0}, {0.2f, 0.2f, 0.2f});
    RigidBody& ball = world.Ball("Ball", {-0.3f, 0, 0}, 0.1f);
    ball.SetUseGravity(false);
    BoxCollider& sensor = world.StaticBox("Sensor", {0, 0.45f, 0}, {0.2f, 0.2f, 0.2f});
    sensor.SetTrigger(true);

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> result;
        for (Collider* collider : colliders) result.push_back(collider->Owner().Name());
        return result;
    };
    // The ball's surface is nearest to the centre, at 0.2 against 0.3 for First and 0.35 for
    // Sensor, yet First leads the list: the order is that of creation, not distance.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 0.4f)), ElementsAre("First", "Ball", "Sensor"));
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 0.4f, Physics::ALL_LAYERS, QueryTriggers::Ignore)),
                ElementsAre("First", "Ball"));
    far.Owner().SetLayer(Layers::DRAWING);
    EXPECT_THAT(names(Physics::OverlapSphere({2, 0, 0}, 0.2f, Layers::MaskOf(Layers::DRAWING))), ElementsAre("Far"));
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 0.4f).empty());
    (void)first;
}

TEST(QueryTest, QueriesSeeTransformsSetThisFrame) {
    PhysicsWorld world;
    BoxCollider& box = world.StaticBox("Box", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // This step lets the simulation take in the old place; a ray that still used it would report
    // 0.9 instead of 1.9.
    world.Step();
    box.GetTransform().SetPosition({0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -1}, Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    // A collider added this frame is found before any step.
    BoxCollider& added = world.StaticBox("Added", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    ASSERT_TRUE(Physics::Raycast({0, 0, -1}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &added);
}

TEST(QueryTest, IgnoringAPairLetsOneThroughTheOther) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    BoxCollider& glass = world.StaticBox("Glass", {0, 0.5f, 0}, {1, 0.05f, 1});
    RigidBody& ball = world.Ball("Ball", {0, 1, 0});
    RigidBody& other = world.Ball("Other", {0.3f, 1, 0});
    ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    Collider& ballCollider = *ball.GetComponent<SphereCollider>();
    Physics::IgnoreCollision(ballCollider, glass);
    // Asked with the colliders swapped, since an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(glass, ballCollider));

    world.StepSeconds(1.5);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.025f, 0.002f);   // through the glass, onto the floor
    // The glass top is at 0.5 + 0.025 = 0.525, and the ball's radius adds another 0.025.
    EXPECT_NEAR(other.GetTransform().Position().y, 0.55f, 0.002f);   // held by the glass
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ball.CollisionStart:Glass"), 0);
    (void)floor;

    // Taken back while the ball rests under the glass: a new ball on top is held again.
    Physics::IgnoreCollision(ballCollider, glass, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ballCollider, glass));
    // Back above the glass, but on the far side from Other, so the two balls do not meet.
    ball.GetTransform().SetPosition({-0.3f, 1, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.55f, 0.002f);
}

TEST(QueryTest, IgnoringAPairThatAlreadyTouchesPartsIt) {
    PhysicsWorld world;
    BoxCollider& shelf = world.StaticBox("Shelf", {0, 0, 0}, {0.4f, 0.05f, 0.4f});
    RigidBody& ball = world.Ball("Ball", {0, 0.1f, 0});
    world.StepSeconds(3.0);
    ASSERT_TRUE(ball.IsSleeping());
    // The ball is asleep, so this call must also wake it, or it would hang at its resting height
    // of 0.05. Half a second of free fall is about 1.2 m, well past the -0.5 asked for.
    Physics::IgnoreCollision(*ball.GetComponent<SphereCollider>(), shelf);
    world.StepSeconds(0.5);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

TEST(QueryTest, TheLayerMatrixKeepsLayersApart) {
    PhysicsWorld world;
    BoxCollider& floor = world.Floor(0);
    floor.Owner().SetLayer(Layers::DRAWING);
    RigidBody& ball = world.Ball("Ball", {0, 0.5f, 0});
    ball.Owner().SetLayer(Layers::BALL);
    RigidBody& other = world.Ball("Other", {0.5f, 0.5f, 0});
    // The flag here says whether the layers collide, while the getter says whether they are
    // ignored, so false here reads as true there, in either order of the layers.
    Physics::SetLayerCollision(Layers::BALL, Layers::DRAWING, false);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::DRAWING, Layers::BALL));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::DEFAULT, Layers::BALL));
    world.StepSeconds(1.0);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
    EXPECT_NEAR(other.GetTransform().Position().y, 0.025f, 0.002f);

    // A body whose layer changes collides by its new layer from the next step.
    RigidBody& third = world.Ball("Third", {-0.5f, 0.5f, 0});
    third.Owner().SetLayer(Layers::BALL);
    // 20 steps drop the ball 9.81 / 5184 * 210 = 0.397 m, to about 0.103, still above the floor.
    // With many more it would already be through when its layer changes back.
    world.Step(20);
    third.Owner().SetLayer(Layers::DEFAULT);
    world.StepSeconds(1.0);
    EXPECT_NEAR(third.GetTransform().Position().y, 0.025f, 0.002f);
}

}  // namespace
}  // namespace ballpoint
