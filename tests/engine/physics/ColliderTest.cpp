/*
 * Checks colliders from three sides: the world bounds they report, how bodies rest on them as they
 * are moved, resized or switched off, and what a ray against a single collider returns. Bounds and
 * box faces are table driven, with each row naming a case. The resting tests share one pattern:
 * drop a ball, step the world long enough for it to settle, and compare its height with the
 * support's top plus the ball's radius of 0.025. Several change a collider after the world has
 * stepped, since the simulation must then pick up the change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

// Compares centre and half sizes separately, each within the tolerance, because the bounds of
// turned or scaled shapes carry rounding.
bool Near(const Bounds& a, const Bounds& b, float tolerance = 1e-5f) {
    return Vector3::Approximately(a.center, b.center, tolerance) && Vector3::Approximately(a.extents, b.extents, tolerance);
}

// A unit quad in the x-z plane facing up, with texture coordinates u along x and v along z.
std::shared_ptr<const CollisionMesh> Quad() {
    // Two triangles share the diagonal from corner 0 to corner 2. Their index order makes the
    // cross product of the edges point up, and one index picks both the position and the texture
    // coordinates of a corner.
    return std::make_shared<CollisionMesh>(std::vector<Vector3>{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                                           std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2},
                                           std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// One way to set up an object and the world bounds it should have, given as centre and half sizes.
struct BoundsRow {
    const char* name;
    // Gets a bare object and must add one collider to it; it may also move, turn or scale the
    // object, before or after adding it.
    std::function<void(SceneObject&)> build;
    Bounds expected;
};

class ColliderBoundsTest : public testing::TestWithParam<BoundsRow> {};

TEST_P(ColliderBoundsTest, BoundsFollowTheTransformAndItsScale) {
    PhysicsWorld world;
    SceneObject& object = world.World().Spawn("Shape");
    // The world is not stepped between building and reading, so the bounds must reflect the
    // setters at once.
    GetParam().build(object);
    // Looks up by the base type, so the same test body serves boxes, spheres, capsules and meshes.
    const Collider* collider = object.GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(Near(collider->WorldBounds(), GetParam().expected))
        << collider->WorldBounds().center << " " << collider->WorldBounds().extents;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColliderBoundsTest,
    testing::Values(
        BoundsRow{"BoxMovedAndCentred",
                  [](SceneObject& o) {
                      // The collider's own centre adds to the position: (1, 2, 3) + (0, 1, 0) =
                      // (1, 3, 3). The half sizes are (1, 2, 3).
                      o.GetTransform().SetPosition({1, 2, 3});
                      auto& box = o.AddComponent<BoxCollider>();
                      box.SetSize({2, 4, 6});
                      box.SetCenter({0, 1, 0});
                  },
                  Bounds{{1, 3, 3}, {1, 2, 3}}},
        BoundsRow{"BoxTurnedQuarter",
                  [](SceneObject& o) {
                      // A quarter turn about y swaps the x and z extents, so half sizes of (1,
                      // 0.5, 2) become (2, 0.5, 1).
                      o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
                      o.AddComponent<BoxCollider>().SetSize({2, 1, 4});
                  },
                  Bounds{{0, 0, 0}, {2, 0.5f, 1}}},
        BoundsRow{"BoxScaledUnevenly",
                  [](SceneObject& o) {
                      // No size is set, so this also relies on the default box being one unit
                      // along each axis.
                      o.GetTransform().SetLocalScale({2, 1, 0.5f});
                      o.AddComponent<BoxCollider>();
                  },
                  Bounds{{0, 0, 0}, {1, 0.5f, 0.25f}}},
        BoundsRow{"SphereScaledByLargestAxis",
                  [](SceneObject& o) {
                      // A sphere stays a sphere under uneven scale: the largest factor, 3, applies
                      // to the whole radius and gives 1.5.
                      o.GetTransform().SetLocalScale({1, 3, 2});
                      o.AddComponent<SphereCollider>().SetRadius(0.5f);
                  },
                  Bounds{{0, 0, 0}, {1.5f, 1.5f, 1.5f}}},
        BoundsRow{"PieceCapsuleStretchedAlongZ",
                  [](SceneObject& o) {
                      // The factor along the capsule's axis scales the height, and those across it
                      // the radius. The default radius of 0.5 becomes 0.01 and the height of 1
                      // becomes 0.1, which is 0.05 each way.
                      o.GetTransform().SetLocalScale({0.02f, 0.02f, 0.1f});
                      auto& capsule = o.AddComponent<CapsuleCollider>();
                      capsule.SetDirection(CapsuleAxis::Z);
                      capsule.SetHeight(1);
                  },
                  Bounds{{0, 0, 0}, {0.01f, 0.01f, 0.05f}}},
        BoundsRow{"CapsuleShorterThanItsWidthIsASphere",
                  [](SceneObject& o) {
                      // A height of 1 is less than the width of 2, so no straight part remains and
                      // the radius alone sets the bounds.
                      auto& capsule = o.AddComponent<CapsuleCollider>();
                      capsule.SetRadius(1);
                      capsule.SetHeight(1);
                  },
                  Bounds{{0, 0, 0}, {1, 1, 1}}},
        BoundsRow{"MeshScaled",
                  [](SceneObject& o) {
                      // The quad is flat, so a zero extent along y is a valid result and not a
                      // sign of empty bounds.
                      o.GetTransform().SetPosition({0, 1, 0});
                      o.GetTransform().SetLocalScale({2, 1, 4});
                      o.AddComponent<MeshCollider>().SetMesh(Quad());
                  },
                  Bounds{{0, 1, 0}, {1, 0, 2}}},
        BoundsRow{"DisabledIsEmpty",
                  [](SceneObject& o) {
                      // The position is away from the origin so that the default bounds expected
                      // here cannot be mistaken for a point at the object's place.
                      o.GetTransform().SetPosition({5, 5, 5});
                      o.AddComponent<BoxCollider>().SetEnabled(false);
                  },
                  Bounds{}}),
    RowName{});

TEST(ColliderTest, BoundsThatOnlyTouchOverlap) {
    PhysicsWorld world;
    BoxCollider& left = world.StaticBox("Left", {0, 0, 0}, {1, 1, 1});
    BoxCollider& right = world.StaticBox("Right", {1, 0, 0}, {1, 1, 1});
    // Both faces lie at exactly x = 0.5, so the next check really tests touching and not a slight
    // overlap.
    EXPECT_EQ(left.WorldBounds().Max().x, right.WorldBounds().Min().x);
    EXPECT_TRUE(left.WorldBounds().Intersects(right.WorldBounds()));
    // A gap of a thousandth is enough to separate them; the overlap test adds no margin of that
    // size.
    right.GetTransform().SetPosition({1.001f, 0, 0});
    EXPECT_FALSE(left.WorldBounds().Intersects(right.WorldBounds()));
}

TEST(ColliderTest, DisablingAColliderDropsWhatRestsOnIt) {
    PhysicsWorld world;
    BoxCollider& cube = world.StaticBox("Cube", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    RigidBody& ball = world.Ball("Ball", {0, 0.2f, 0});
    world.StepSeconds(3.0);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.125f, 0.002f);
    // The ball has to be asleep here, because a sleeping body is the one that could be left
    // hanging when its support goes away.
    ASSERT_TRUE(ball.IsSleeping());

    cube.SetEnabled(false);
    // Half a second of free fall is more than a metre, well beyond the limit checked below.
    world.StepSeconds(0.5);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);

    // Enabled again it is solid again: a new ball lands on it.
    cube.SetEnabled(true);
    RigidBody& second = world.Ball("Second", {0, 0.3f, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(second.GetTransform().Position().y, 0.125f, 0.002f);
}

TEST(ColliderTest, MovingAStaticColliderMovesIt) {
    PhysicsWorld world;
    BoxCollider& shelf = world.StaticBox("Shelf", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // Stepping first lets the simulation see the shelf in its old place, so the move has to update
    // something that already exists.
    world.Step();
    shelf.GetTransform().SetPosition({3, 0, 0});
    RaycastHit hit;
    // No step follows the move, so the ray query itself must already see the new place: a miss at
    // the old one and a hit at x = 3.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::Down(), hit, 2.0f));
    ASSERT_TRUE(Physics::Raycast({3, 1, 0}, Vector3::Down(), hit, 2.0f));
    EXPECT_EQ(hit.collider, &shelf);
    RigidBody& ball = world.Ball("Ball", {3, 0.3f, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.125f, 0.002f);
}

TEST(ColliderTest, MovingTheSupportOfASleepingBodyWakesIt) {
    PhysicsWorld world;
    BoxCollider& shelf = world.StaticBox("Shelf", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    RigidBody& ball = world.Ball("Ball", {0, 0.2f, 0});
    world.StepSeconds(3.0);
    ASSERT_TRUE(ball.IsSleeping());
    // The shelf sinks by 0.5 under a sleeping ball. If the ball were not woken it would stay at
    // 0.125; it has to follow to -0.5 + 0.1 + 0.025 = -0.375.
    shelf.GetTransform().SetPosition({0, -0.5f, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, -0.375f, 0.002f);
}

TEST(ColliderTest, ChangingTheSizeTakesEffect) {
    PhysicsWorld world;
    BoxCollider& block = world.StaticBox("Block", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // The size changes after the collider was created. The top is now at 0.3, so the ball rests at
    // 0.325 and not at the 0.125 of the old size.
    block.SetSize({0.2f, 0.6f, 0.2f});
    RigidBody& ball = world.Ball("Ball", {0, 0.5f, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.325f, 0.002f);
}

TEST(ColliderTest, CollidersOnChildrenMakeOneBody) {
    PhysicsWorld world;
    world.Floor(0);
    SceneObject& dumbbell = world.World().Spawn("Dumbbell");
    dumbbell.GetTransform().SetPosition({0, 0.5f, 0});
    // The body exists before its child colliders do, so colliders added later further down the
    // hierarchy must still join it.
    RigidBody& body = dumbbell.AddComponent<RigidBody>();
    for (float x : {-0.2f, 0.2f}) {
        // The ends are children without a body of their own, which makes them parts of the
        // parent's body.
        SceneObject& end = world.World().Spawn("End", &dumbbell.GetTransform());
        end.GetTransform().SetLocalPosition({x, 0, 0});
        end.AddComponent<SphereCollider>().SetRadius(0.05f);
    }
    world.StepSeconds(2.0);
    // Resting on both ends, level.
    EXPECT_NEAR(body.GetTransform().Position().y, 0.05f, 0.002f);
    EXPECT_TRUE(Quaternion::Approximately(body.GetTransform().Rotation(), Quaternion::Identity(), 1.0f));
    for (const auto& child : dumbbell.Children()) {
        // The children must move with the body too: their world height is checked as well as the
        // link to it.
        EXPECT_EQ(child->GetComponent<SphereCollider>()->AttachedRigidBody(), &body);
        EXPECT_NEAR(child->GetTransform().Position().y, 0.05f, 0.003f);
    }
}

TEST(ColliderTest, ATriangleMeshHoldsABall) {
    PhysicsWorld world;
    SceneObject& ground = world.World().Spawn("Ground");
    ground.GetTransform().SetLocalScale({4, 1, 4});
    ground.AddComponent<MeshCollider>().SetMesh(Quad());
    // The scaled quad reaches from -2 to 2 along x and z. The ball lands inside one triangle, off
    // the shared diagonal.
    RigidBody& ball = world.Ball("Ball", {0.3f, 0.3f, -0.2f});
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.025f, 0.002f);
}

TEST(ColliderTest, AConvexMeshBodyRestsOnItsHull) {
    PhysicsWorld world;
    world.Floor(0);
    // One corner is at the local origin with edges of 0.2 along the three axes, so the base lies
    // at local y = 0 and the object rests at y = 0. The centre of mass is above the base, so it
    // does not tip over.
    auto tetrahedron = std::make_shared<CollisionMesh>(
        std::vector<Vector3>{{0, 0, 0}, {0.2f, 0, 0}, {0, 0, 0.2f}, {0, 0.2f, 0}},
        std::vector<std::uint32_t>{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2});
    SceneObject& object = world.World().Spawn("Tetrahedron");
    object.GetTransform().SetPosition({0, 0.5f, 0});
    auto& mesh = object.AddComponent<MeshCollider>();
    mesh.SetMesh(tetrahedron);
    // The mesh is marked convex before the body is added, so the warning for non-convex meshes on
    // bodies must not appear.
    mesh.SetConvex(true);
    RigidBody& body = object.AddComponent<RigidBody>();
    world.StepSeconds(2.0);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.0f, 0.003f);
    EXPECT_TRUE(world.Log().Texts().empty());
}

TEST(ColliderTest, ANonConvexMeshOnABodyLogsOnceAndCollidesAsItsHull) {
    PhysicsWorld world;
    world.Floor(0);
    SceneObject& object = world.World().Spawn("Plate");
    object.GetTransform().SetPosition({0, 0.3f, 0});
    object.AddComponent<MeshCollider>().SetMesh(Quad());
    RigidBody& body = object.AddComponent<RigidBody>();
    // A full second covers many steps, so the count below shows that the message comes once and
    // not with every step.
    world.StepSeconds(1.0);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.0f, 0.003f);
    EXPECT_EQ(world.Log().Count("The mesh collider on 'Plate' belongs to a rigid body; it collides as its convex hull."),
              1);
}

// One ray against a box face, with the texture coordinates expected where it hits. Points are
// relative to the box's centre.
struct FaceRow {
    const char* name;
    Vector3 origin;      // the ray runs from here towards the box's centre
    Vector3 hitPoint;    // on the unit box, whose centre is at the origin
    Vector2 expected;
};

class BoxFaceCoordinatesTest : public testing::TestWithParam<FaceRow> {};

TEST_P(BoxFaceCoordinatesTest, AHitReportsTheCoordinatesOfItsFace) {
    const FaceRow& row = GetParam();
    PhysicsWorld world;
    SceneObject& object = world.World().Spawn("Box");
    // A position away from the origin and a scale show that the hit is taken back into the box's
    // own space before its coordinates are worked out.
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalScale({2, 2, 2});
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize({0.5f, 0.5f, 0.5f});  // one metre across once scaled

    const Vector3 offset{10, 0, 0};
    RaycastHit hit;
    // The ray is shifted with the box, and its direction is the difference of two points, not of
    // unit length in these rows.
    ASSERT_TRUE(box.Raycast(Ray(row.origin + offset, row.hitPoint - row.origin), hit, 10.0f));
    EXPECT_TRUE(Vector3::Approximately(hit.point, row.hitPoint + offset, 1e-4f)) << hit.point;
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.textureCoord.x, row.expected.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, row.expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BoxFaceCoordinatesTest,
    testing::Values(FaceRow{"TopMiddle", {0, 2, 0}, {0, 0.5f, 0}, {0.5f, 0.5f}},
                    FaceRow{"TopTowardsPlusXAndZ", {0.25f, 2, 0.4f}, {0.25f, 0.5f, 0.4f}, {0.75f, 0.9f}},
                    FaceRow{"BottomTowardsPlusX", {0.25f, -2, 0}, {0.25f, -0.5f, 0}, {0.25f, 0.5f}},
                    FaceRow{"FrontUpper", {0.3f, 0.2f, 2}, {0.3f, 0.2f, 0.5f}, {0.2f, 0.7f}},
                    FaceRow{"BackUpper", {0.3f, 0.2f, -2}, {0.3f, 0.2f, -0.5f}, {0.8f, 0.7f}},
                    FaceRow{"RightTowardsPlusZ", {2, 0, 0.1f}, {0.5f, 0, 0.1f}, {0.6f, 0.5f}},
                    FaceRow{"LeftTowardsPlusZ", {-2, 0, 0.1f}, {-0.5f, 0, 0.1f}, {0.4f, 0.5f}}),
    RowName{});

TEST(ColliderTest, AMeshHitReportsTheCoordinatesOfItsTriangle) {
    PhysicsWorld world;
    SceneObject& object = world.World().Spawn("Disk");
    object.GetTransform().SetPosition({0, 1, 0});
    object.GetTransform().SetLocalScale({2, 1, 2});
    MeshCollider& mesh = object.AddComponent<MeshCollider>();
    mesh.SetMesh(Quad());
    RaycastHit hit;
    // The point (0.5, -0.6) divided by the scale of 2 is (0.25, -0.3) on the quad, and adding 0.5
    // gives the coordinates (0.75, 0.2).
    ASSERT_TRUE(mesh.Raycast(Ray({0.5f, 2, -0.6f}, Vector3::Down()), hit, 1.5f));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    // Which of the two triangles is hit is left open; the index just has to be a valid one.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.2f, 1e-4f);
    // Too short, and aimed past it.
    EXPECT_FALSE(mesh.Raycast(Ray({0.5f, 2, -0.6f}, Vector3::Down()), hit, 0.9f));
    // The scaled quad ends at x = 1, so this ray passes beside it.
    EXPECT_FALSE(mesh.Raycast(Ray({1.5f, 2, 0}, Vector3::Down()), hit, 5.0f));
}

TEST(ColliderTest, AColliderRaysOnlyAtItself) {
    PhysicsWorld world;
    BoxCollider& near = world.StaticBox("Near", {0, 0, 1}, {1, 1, 0.1f});
    BoxCollider& far = world.StaticBox("Far", {0, 0, 3}, {1, 1, 0.1f});
    SphereCollider& ball = *world.Ball("Ball", {0, 0, 5}).GetComponent<SphereCollider>();
    RaycastHit hit;
    // The near box stands in the way but must not count, as the query concerns the far one alone.
    // Its front face is at 3 - 0.05 = 2.95.
    ASSERT_TRUE(far.Raycast(Ray({0, 0, 0}, Vector3::Forward()), hit, 10));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 2.95f, 1e-4f);
    ASSERT_TRUE(near.Raycast(Ray({0, 0, 0}, Vector3::Forward()), hit, 10));
    EXPECT_NEAR(hit.distance, 0.95f, 1e-4f);
    ASSERT_TRUE(ball.Raycast(Ray({0, 0, 0}, Vector3::Forward()), hit, 10));
    // The same hit was filled by a box before, so the sphere has to reset the coordinates to zero
    // and not leave the old ones.
    EXPECT_EQ(hit.textureCoord, Vector2::Zero());
    EXPECT_NE(hit.rigidBody, nullptr);
    far.SetEnabled(false);
    // A disabled collider cannot be hit even when asked directly.
    EXPECT_FALSE(far.Raycast(Ray({0, 0, 0}, Vector3::Forward()), hit, 10));
}

}  // namespace
}  // namespace ballpoint
