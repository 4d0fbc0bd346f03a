/*
 * Pins down the conventions and edge cases of three-component vectors: the handedness of the axes,
 * the sign of angles, what zero or very short input gives, and how stepwise motion reaches its
 * target. Cross products and angles run from tables of named rows, the rest from plain tests. The
 * SmoothDamp tests feed the position and velocity of one call into the next, as a frame loop
 * would, so their checks depend on the whole run of calls.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using mathtest::Near;

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ((v + Vector3{1, 1, 1}), (Vector3{2, 3, 4}));
    EXPECT_EQ((v - Vector3{1, 2, 4}), (Vector3{0, 0, -1}));
    EXPECT_EQ(-v, (Vector3{-1, -2, -3}));
    EXPECT_EQ(v * 2.0f, (Vector3{2, 4, 6}));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1, 1.5f}));
    // The chain gives (2, 3, 4), (2, 2, 4), (4, 4, 8) and then (1, 1, 2), with no rounding on the
    // way.
    v += {1, 1, 1};
    v -= {0, 1, 0};
    v *= 2.0f;
    v /= 4.0f;
    EXPECT_EQ(v, (Vector3{1, 1, 2}));
    v[2] = 7;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 1.0f);
    EXPECT_EQ(v.z, 7.0f);
    // 7.0000005f is the next float above 7, so a single step of difference already makes two
    // vectors unequal; Approximately is the tolerant comparison.
    EXPECT_NE(v, (Vector3{1, 1, 7.0000005f}));
    EXPECT_TRUE(Vector3::Approximately(v, {1, 1, 7.000001f}));
    EXPECT_FALSE(Vector3::Approximately(v, {1, 1, 7.001f}));
}

// One cross product and its result. The leading string of a row initialises the NamedRow base,
// which supplies the test's name.
struct CrossRow : mathtest::NamedRow {
    Vector3 a, b, expected;
};

class Vector3Cross : public ::testing::TestWithParam<CrossRow> {};

TEST_P(Vector3Cross, FollowsTheAxesOfThisFrame) {
    const CrossRow& row = GetParam();
    EXPECT_EQ(Vector3::Cross(row.a, row.b), row.expected);
    // Swapping the operands must flip the sign. For the parallel row this compares zero with
    // negative zero, which are equal as floats.
    EXPECT_EQ(Vector3::Cross(row.b, row.a), -row.expected);
}

// The first three rows are the cyclic products of the axes, which fix the handedness. The general
// row works out as (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
INSTANTIATE_TEST_SUITE_P(
    Table, Vector3Cross,
    ::testing::Values(CrossRow{"RightUpIsForward", Vector3::Right(), Vector3::Up(), Vector3::Forward()},
                      CrossRow{"UpForwardIsRight", Vector3::Up(), Vector3::Forward(), Vector3::Right()},
                      CrossRow{"ForwardRightIsUp", Vector3::Forward(), Vector3::Right(), Vector3::Up()},
                      CrossRow{"Parallel", Vector3{1, 2, 3}, Vector3{2, 4, 6}, Vector3::Zero()},
                      CrossRow{"General", Vector3{1, 2, 3}, Vector3{4, 5, 6}, Vector3{-3, 6, -3}}),
    RowName{});

TEST(Vector3, ConstantsPointAlongTheAxes) {
    EXPECT_EQ(Vector3::Up(), (Vector3{0, 1, 0}));
    EXPECT_EQ(Vector3::Down(), -Vector3::Up());
    EXPECT_EQ(Vector3::Right(), (Vector3{1, 0, 0}));
    EXPECT_EQ(Vector3::Left(), -Vector3::Right());
    EXPECT_EQ(Vector3::Forward(), (Vector3{0, 0, 1}));
    EXPECT_EQ(Vector3::Back(), -Vector3::Forward());
    EXPECT_EQ(Vector3::One(), (Vector3{1, 1, 1}));
    EXPECT_EQ(Vector3{}, Vector3::Zero());
}

TEST(Vector3, NormalisationDropsTooShortVectors) {
    EXPECT_TRUE(Near((Vector3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f}));
    // This and the next check bracket the cut-off: a length of 9e-6 gives zero, while 2e-5 still
    // gives a unit vector.
    EXPECT_EQ((Vector3{9e-6f, 0, 0}).Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near((Vector3{2e-5f, 0, 0}).Normalized(), Vector3::Right()));
    // Squaring in float would overflow here.
    EXPECT_TRUE(Near((Vector3{3e30f, 0, 4e30f}).Normalized(), {0.6f, 0, 0.8f}));
    Vector3 v{0, -5, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
    EXPECT_EQ((Vector3{1, 2, 2}).Magnitude(), 3.0f);
    EXPECT_EQ((Vector3{1, 2, 2}).SqrMagnitude(), 9.0f);
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {2, 3, 3}), 3.0f);
}

// One pair of directions with the expected angles in degrees. The axis matters to the signed angle
// alone, where it decides the sign.
struct AngleRow : mathtest::NamedRow {
    Vector3 from, to, axis;
    float angle, signedAngle;
};

class Vector3Angle : public ::testing::TestWithParam<AngleRow> {};

TEST_P(Vector3Angle, UnsignedAndSigned) {
    const AngleRow& row = GetParam();
    EXPECT_NEAR(Vector3::Angle(row.from, row.to), row.angle, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(row.from, row.to, row.axis), row.signedAngle, 1e-4f);
}

// The sign follows the side of the axis on which the cross product of from and to lies: Forward x
// Right is Up, so about Down the same turn is -90. Opposite vectors have a zero cross product and
// still give +180. For Tiny the cosine differs from 1 by about 5e-9, which a float cannot hold, so
// an arc cosine taken in float would give 0 and miss the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Table, Vector3Angle,
    ::testing::Values(
        // Turning Forward to Right about Up is a positive (clockwise from above) turn.
        AngleRow{"ForwardToRightAboutUp", Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90, 90},
        AngleRow{"ForwardToLeftAboutUp", Vector3::Forward(), Vector3::Left(), Vector3::Up(), 90, -90},
        AngleRow{"ForwardToRightAboutDown", Vector3::Forward(), Vector3::Right(), Vector3::Down(), 90, -90},
        AngleRow{"ForwardToDownAboutRight", Vector3::Forward(), Vector3::Down(), Vector3::Right(), 90, 90},
        AngleRow{"Opposite", Vector3::Right(), Vector3::Left(), Vector3::Up(), 180, 180},
        AngleRow{"Same", Vector3{1, 2, 3}, Vector3{2, 4, 6}, Vector3::Up(), 0, 0},
        AngleRow{"FromZero", Vector3::Zero(), Vector3::Up(), Vector3::Up(), 0, 0},
        AngleRow{"NonUnitLengths", Vector3{5, 0, 0}, Vector3{3, 3, 0}, Vector3::Forward(), 45, 45},
        AngleRow{"Tiny", Vector3{1, 0, 0}, Vector3{1, 1e-4f, 0}, Vector3::Forward(), 0.00572958f,
                 0.00572958f},
        AngleRow{"AxisOffThePlane", Vector3::Forward(), Vector3::Right(), Vector3{0.2f, 1, 0.3f}, 90, 90}),
    RowName{});

TEST(Vector3, ProjectionsOntoNormalsAndPlanes) {
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::Up()), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 5, 0}), {0, 2, 0}));
    // The direction need not have unit length: the dot product 3 over the squared length 2 gives
    // 1.5 along each of x and y.
    EXPECT_TRUE(Near(Vector3::Project(v, {1, 1, 0}), {1.5f, 1.5f, 0}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, -3, 0}), {1, 0, 3}));
    // A zero normal defines no plane, so nothing is removed and the vector comes back unchanged,
    // where Project gives zero.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
}

TEST(Vector3, ComponentHelpers) {
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, -6}), (Vector3{4, 10, -18}));
    EXPECT_EQ(Vector3::Min({1, 5, -3}, {2, 4, -4}), (Vector3{1, 4, -4}));
    EXPECT_EQ(Vector3::Max({1, 5, -3}, {2, 4, -4}), (Vector3{2, 5, -3}));
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 8}, 0.5f), (Vector3{1, 2, 4}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 8}, 3.0f), (Vector3{2, 4, 8}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 8}, -3.0f), Vector3::Zero());
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 8}, -0.5f), (Vector3{-1, -2, -4}));
}

TEST(Vector3, ClampMagnitudeKeepsDirection) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    // At exactly the limit the vector must come back untouched, without the rounding that
    // rescaling could bring.
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 5.0f), (Vector3{3, 4, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 0.0f), Vector3::Zero());
}

TEST(Vector3, MoveTowardsStopsAtTarget) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1.0f), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5.0f), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 50.0f), (Vector3{0, 3, 4}));
    // Already at the target with no step to take: the zero distance must not lead to a division
    // that yields NaN.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), (Vector3{1, 1, 1}));

    Vector3 current{0, 0, 0};
    const Vector3 target{10, 0, 0};
    // The positions are 3, 6, 9 and 10; the last step has just 1 left to go and must land exactly
    // on the target.
    for (int step = 0; step < 4; ++step) current = Vector3::MoveTowards(current, target, 3.0f);
    EXPECT_EQ(current, target);
}

TEST(Vector3SmoothDamp, ConvergesAlongTheLineWithoutOvershoot) {
    const Vector3 target{3, -4, 12};
    Vector3 current{0, 0, 0}, velocity{0, 0, 0};
    float previousDistance = Vector3::Distance(current, target);
    // 400 frames of 1/72 s are about 5.6 s, over twenty times the smoothing time of 0.25 s, so the
    // remaining distance should be tiny by the end.
    for (int frame = 0; frame < 400; ++frame) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::INFINITY_F, 1.0f / 72.0f);
        const float distance = Vector3::Distance(current, target);
        ASSERT_LE(distance, previousDistance) << "frame " << frame;
        // Never beyond the target along the direction of travel.
        ASSERT_LE(Vector3::Dot(current - target, target), 1e-4f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(Vector3SmoothDamp, CarriesVelocityAndSnapsInsteadOfPassing) {
    Vector3 velocity{};
    Vector3 current{};
    // The velocity is both input and output: the caller keeps it between calls, and the second
    // call continues from what this one stored.
    current = Vector3::SmoothDamp(current, {10, 0, 0}, velocity, 0.5f, Mathf::INFINITY_F, 0.05f);
    const Vector3 afterOne = velocity;
    EXPECT_GT(afterOne.x, 0.0f);
    current = Vector3::SmoothDamp(current, {10, 0, 0}, velocity, 0.5f, Mathf::INFINITY_F, 0.05f);
    EXPECT_GT(velocity.x, afterOne.x);  // still accelerating from the carried velocity

    // At 100 units a second, 0.1 s would carry it far beyond a target 1 unit away. The result is
    // exactly the target, and the velocity is cleared so that the next call does not shoot past.
    Vector3 fast{0, 100, 0};
    EXPECT_EQ(Vector3::SmoothDamp({0, 0, 0}, {0, 1, 0}, fast, 0.3f, Mathf::INFINITY_F, 0.1f),
              (Vector3{0, 1, 0}));
    EXPECT_EQ(fast, Vector3::Zero());
}

// 100 frames of 0.01 s at no more than 2 units a second allow 2 units of travel in one second. The
// target is 100 units away, so the limit rules throughout; the lower bound leaves room for the
// time spent speeding up.
TEST(Vector3SmoothDamp, MaxSpeedLimitsTravel) {
    Vector3 current{}, velocity{};
    for (int frame = 0; frame < 100; ++frame) {
        current = Vector3::SmoothDamp(current, {0, 0, 100}, velocity, 0.1f, 2.0f, 0.01f);
    }
    EXPECT_LE(current.Magnitude(), 2.0f + 1e-3f);
    EXPECT_GT(current.Magnitude(), 1.6f);
}

}  // namespace
}  // namespace ballpoint
