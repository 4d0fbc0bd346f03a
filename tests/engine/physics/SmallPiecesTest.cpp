#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneQuery.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

constexpr float BALL = 0.025f;

enum class Shape { Capsule, Cube };

// A straight stroke as drawing makes it: pieces end to end, each one step of the fingertip long.
void LayRow(PhysicsWorld& world, Shape shape, bool isStatic, Vector3 start, Vector3 direction, float width,
            float spacing, int count) {
    for (int i = 0; i < count; ++i) {
        const Vector3 from = start + direction * (spacing * i);
        const Vector3 to = start + direction * (spacing * (i + 1));
        if (shape == Shape::Capsule) {
            world.Piece("Piece", from, to, width, isStatic);
        } else {
            world.CubePiece("Piece", from, to, width, isStatic);
        }
    }
}

struct BoxRowCase {
    const char* name;
    bool isStatic;
    float width;
    float yaw;  // direction of the row, degrees about y
};

class BoxRowRollingTest : public testing::TestWithParam<BoxRowCase> {};

// Boxes laid end to end make a flat road: a ball set rolling along it must stay on the road's
// top, at its height, without being kicked up at the seams, and keep its speed.
TEST_P(BoxRowRollingTest, ABallRollsFlatOverTheSeams) {
    const BoxRowCase& row = GetParam();
    PhysicsWorld world;
    const Vector3 along = Quaternion::Euler(0, row.yaw, 0) * Vector3::Right();
    const Vector3 across = Vector3::Cross(Vector3::Up(), along);
    const float spacing = row.width * 1.05f;
    LayRow(world, Shape::Cube, row.isStatic, Vector3::Zero(), along, row.width, spacing,
           static_cast<int>(std::ceil(1.3f / spacing)));
    const float rest = row.width * 0.5f + BALL;
    RigidBody& ball = world.Ball("Ball", along * 0.1f + Vector3{0, rest + 0.001f, 0}, BALL);
    ball.SetMaxAngularVelocity(100);
    world.StepSeconds(0.5);
    const float speed = 0.6f;
    ball.SetVelocity(along * speed);
    ball.SetAngularVelocity(across * (speed / BALL));

    float lowest = 1e9f, highest = -1e9f, fastestUp = 0, widest = 0;
    for (int i = 0; i < 108; ++i) {  // 1.5 s, some 40 seams
        world.Step();
        const Vector3 position = ball.GetTransform().Position();
        lowest = std::min(lowest, position.y);
        highest = std::max(highest, position.y);
        fastestUp = std::max(fastestUp, std::fabs(ball.Velocity().y));
        widest = std::max(widest, std::fabs(Vector3::Dot(position, across)));
    }
    EXPECT_GT(Vector3::Dot(ball.GetTransform().Position(), along), 0.95f);
    EXPECT_GT(lowest, rest - 0.0005f) << "it sank into the road";
    EXPECT_LT(highest, rest + 0.0005f) << "it was kicked up";
    EXPECT_LT(fastestUp, 0.03f);
    EXPECT_LT(widest, 0.001f) << "it was pushed sideways";
    EXPECT_GT(Vector3::Dot(ball.Velocity(), along), 0.9f * speed) << "it was slowed at the seams";
}

INSTANTIATE_TEST_SUITE_P(Rows, BoxRowRollingTest,
                         testing::Values(BoxRowCase{"Static2cm", true, 0.02f, 0}, BoxRowCase{"Kinematic2cm", false, 0.02f, 0},
                                         BoxRowCase{"Turned2cm", false, 0.02f, 37}, BoxRowCase{"Turned3cm", false, 0.03f, 120},
                                         BoxRowCase{"Static5cm", true, 0.05f, 0}, BoxRowCase{"Turned5cm", false, 0.05f, 200}),
                         RowName{});

struct TrackCase {
    const char* name;
    bool isStatic;
    float width;
    float yaw;
};

class CapsuleTrackTest : public testing::TestWithParam<TrackCase> {};

// Two rows of capsule pieces a little apart, the ball riding between them. Round ends leave a
// dip at every seam that the ball really rolls through: pushed along at a steady walking pace, it
// must stay between the heights the shapes allow, on the track, and get to its end.
TEST_P(CapsuleTrackTest, APushedBallRidesTheTrackOverItsSeams) {
    const TrackCase& row = GetParam();
    PhysicsWorld world;
    const Vector3 along = Quaternion::Euler(0, row.yaw, 0) * Vector3::Right();
    const Vector3 across = Vector3::Cross(Vector3::Up(), along);
    const float radius = row.width * 0.5f;
    const float spacing = row.width * 1.05f;
    const float halfGauge = (BALL + radius) * 0.5f;  // each rail's offset from the track's middle
    const int count = static_cast<int>(std::ceil(1.3f / spacing));
    LayRow(world, Shape::Capsule, row.isStatic, across * halfGauge, along, row.width, spacing, count);
    LayRow(world, Shape::Capsule, row.isStatic, across * -halfGauge, along, row.width, spacing, count);
    // Where the ball's centre can be: over the middle of a piece, and over a seam, where it is
    // nearest the round ends of the two pieces either side.
    const float reach = BALL + radius;
    const float highest = std::sqrt(reach * reach - halfGauge * halfGauge);
    const float seamGap = radius;  // from a seam to the nearest end of a piece's straight part
    const float lowest = std::sqrt(reach * reach - halfGauge * halfGauge - seamGap * seamGap);
    RigidBody& ball = world.Ball("Ball", along * 0.05f + Vector3{0, highest + 0.002f, 0}, BALL);
    ball.SetMaxAngularVelocity(100);
    world.StepSeconds(0.5);

    float low = 1e9f, high = -1e9f, widest = 0;
    int steps = 0;
    for (; steps < 6 * 72 && Vector3::Dot(ball.GetTransform().Position(), along) < 1.1f; ++steps) {
        if (Vector3::Dot(ball.Velocity(), along) < 0.3f) ball.AddForce(along * 6.0f);  // a joystick held forward
        world.Step();
        const Vector3 position = ball.GetTransform().Position();
        low = std::min(low, position.y);
        high = std::max(high, position.y);
        widest = std::max(widest, std::fabs(Vector3::Dot(position, across)));
    }
    EXPECT_GT(Vector3::Dot(ball.GetTransform().Position(), along), 1.1f) << "it got stuck after " << steps << " steps";
    EXPECT_GT(low, lowest - 0.0005f) << "it sank into the pieces";
    EXPECT_LT(high, highest + 0.001f) << "it was kicked up";
    EXPECT_LT(widest, 0.001f) << "it was pushed off the track";
}

INSTANTIATE_TEST_SUITE_P(Tracks, CapsuleTrackTest,
                         testing::Values(TrackCase{"Static2cm", true, 0.02f, 0}, TrackCase{"Kinematic2cm", false, 0.02f, 0},
                                         TrackCase{"Turned2cm", false, 0.02f, 37}, TrackCase{"Kinematic1cm", false, 0.01f, 0},
                                         TrackCase{"Turned4cm", false, 0.04f, 150}),
                         RowName{});

struct RestCase {
    const char* name;
    Shape shape;
    float width;
};

class RestingOnPiecesTest : public testing::TestWithParam<RestCase> {};

TEST_P(RestingOnPiecesTest, ABallRestsOnThePiecesTrueSurface) {
    const RestCase& row = GetParam();
    PhysicsWorld world;
    if (row.shape == Shape::Capsule) {
        world.Piece("Piece", {-0.05f, 0, 0}, {0.05f, 0, 0}, row.width, true);
    } else {
        world.CubePiece("Piece", {-0.05f, 0, 0}, {0.05f, 0, 0}, row.width, true);
    }
    // Set down gently: dropped from higher, a ball this size would bounce off a piece this thin.
    RigidBody& ball = world.Ball("Ball", {0.01f, row.width * 0.5f + BALL + 0.001f, 0}, BALL);
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, row.width * 0.5f + BALL, 0.0002f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RestingOnPiecesTest,
                         testing::Values(RestCase{"Capsule1cm", Shape::Capsule, 0.01f},
                                         RestCase{"Capsule2cm", Shape::Capsule, 0.02f},
                                         RestCase{"Capsule5cm", Shape::Capsule, 0.05f},
                                         RestCase{"Cube1cm", Shape::Cube, 0.01f}, RestCase{"Cube2cm", Shape::Cube, 0.02f},
                                         RestCase{"Cube5cm", Shape::Cube, 0.05f}),
                         RowName{});

TEST(SmallPiecesTest, ABallReleasedFromKinematicFallsAndRollsDownCapsules) {
    PhysicsWorld world;
    // A track of two rows of capsule pieces running downhill, steeper than the dips at its seams.
    const Vector3 downhill = Quaternion::Euler(0, 0, -25) * Vector3::Right();
    const float halfGauge = (BALL + 0.01f) * 0.5f;
    LayRow(world, Shape::Capsule, false, Vector3{0, 0, halfGauge}, downhill, 0.02f, 0.021f, 50);
    LayRow(world, Shape::Capsule, false, Vector3{0, 0, -halfGauge}, downhill, 0.02f, 0.021f, 50);
    RigidBody& ball = world.Ball("Ball", {0.05f, 0.1f, 0}, BALL);
    ball.SetKinematic(true);
    world.StepSeconds(1.0);
    EXPECT_EQ(ball.GetTransform().Position(), (Vector3{0.05f, 0.1f, 0}));

    ball.SetKinematic(false);
    world.StepSeconds(1.5);
    const Vector3 position = ball.GetTransform().Position();
    // The dips at the seams cost it speed, so it rolls down at a steady pace rather than faster
    // and faster.
    EXPECT_GT(Vector3::Dot(position, downhill), 0.25f) << "it rolled down the track";
    EXPECT_GT(Vector3::Dot(ball.Velocity(), downhill), 0.1f);
    EXPECT_NEAR(position.z, 0.0f, 0.001f);
    // On the track: its centre rides above the line between the rails.
    const Vector3 offTrack = position - downhill * Vector3::Dot(position, downhill);
    const float reach = BALL + 0.01f;
    EXPECT_LT(offTrack.Magnitude(), std::sqrt(reach * reach - halfGauge * halfGauge) + 0.001f);
    EXPECT_GT(offTrack.Magnitude(), 0.02f);
}

Vector3 RunBallOverPieces() {
    PhysicsWorld world;
    LayRow(world, Shape::Capsule, false, Vector3::Zero(), Vector3{1, -0.1f, 0.2f}.Normalized(), 0.02f, 0.021f, 40);
    LayRow(world, Shape::Cube, true, {0.4f, -0.05f, 0.05f}, Vector3{0.3f, -0.05f, 1}.Normalized(), 0.03f, 0.03f, 20);
    RigidBody& ball = world.Ball("Ball", {0.02f, 0.1f, 0}, BALL);
    RigidBody& crate = world.Crate("Crate", {0.3f, 0.2f, 0.05f}, {0.04f, 0.04f, 0.04f});
    world.StepSeconds(2.0);
    return ball.GetTransform().Position() + crate.GetTransform().Position() * 10.0f;
}

TEST(SmallPiecesTest, TheSameInputsGiveTheSameResults) {
    const Vector3 first = RunBallOverPieces();
    const Vector3 second = RunBallOverPieces();
    EXPECT_EQ(first, second);
}

TEST(SmallPiecesTest, RestingPiecesDoNotPair) {
    PhysicsWorld world;
    LayRow(world, Shape::Capsule, false, Vector3::Zero(), Vector3::Right(), 0.02f, 0.015f, 200);
    LayRow(world, Shape::Cube, true, {0, 0, 0.01f}, Vector3::Right(), 0.02f, 0.015f, 200);
    world.StepSeconds(0.5);
    EXPECT_EQ(world.Module().CollisionObjectCount(), 400u);
    EXPECT_EQ(world.Module().TouchingPairCount(), 0u);
}

// Steps visit only what may move; a piece that is moved, or woken, joins them until it rests.
TEST(SmallPiecesTest, RestingPiecesLeaveTheStepsPassesUntilWoken) {
    PhysicsWorld world;
    LayRow(world, Shape::Capsule, false, Vector3::Zero(), Vector3::Right(), 0.02f, 0.015f, 200);
    LayRow(world, Shape::Cube, true, {0, 0, 0.01f}, Vector3::Right(), 0.02f, 0.015f, 200);
    world.Floor(-1);
    RigidBody& ball = world.Ball("Ball", {0.5f, -0.9f, 0});
    world.StepSeconds(0.5);
    EXPECT_EQ(world.Module().AwakeObjectCount(), 1u) << "the ball alone";
    EXPECT_NEAR(ball.Position().y, -0.975f, 0.003f) << "the ball rests on the floor";

    RigidBody* moved = nullptr;
    for (RigidBody* body : FindAll<RigidBody>()) {
        if (body->IsKinematic() && !moved) moved = body;
    }
    ASSERT_NE(moved, nullptr);
    moved->MovePosition(moved->Position() + Vector3{0, 0, 0.5f});
    world.Step();
    EXPECT_EQ(world.Module().AwakeObjectCount(), 2u);
    world.StepSeconds(2.5);
    EXPECT_EQ(world.Module().AwakeObjectCount(), 1u) << "rests again a while after its move";

    Physics::IgnoreCollision(*ball.GetComponent<SphereCollider>(), *FindFirst<BoxCollider>());
    world.Step();
    EXPECT_GE(world.Module().AwakeObjectCount(), 2u) << "a piece woken for new rules is visited";
}

}  // namespace
}  // namespace ballpoint
