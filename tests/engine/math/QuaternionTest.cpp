/*
 * Checks rotations by what they do to known vectors and by the angle between them, rarely by their
 * components. That matters because q and -q are the same rotation, so a correct result may come
 * back with either sign. Tables pin the direction of positive turns, the Euler order and the
 * special cases of LookRotation and FromToRotation. The interpolation and stepping tests then
 * build on Euler, AngleAxis and Angle, so a fault in one of those three shows up in many tests at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

struct TurnRow : mathtest::NamedRow {
    Quaternion rotation;
    Vector3 input, expected;
};

class QuaternionTurns : public ::testing::TestWithParam<TurnRow> {};

// Shared by both tables below. In the AllThree row, roll takes Right to Up, pitch takes Up to
// Forward, and yaw takes Forward back to Right.
TEST_P(QuaternionTurns, MoveTheAxesAsDocumented) {
    const TurnRow& row = GetParam();
    EXPECT_TRUE(Near(row.rotation * row.input, row.expected));
}

// These rows fix the sign conventions: positive yaw turns forward to the right, positive pitch
// tips it down, and positive roll lifts right to up. Changing the sign of one axis alone would
// make Euler and AngleAxis disagree with the rest of the engine's directions.
INSTANTIATE_TEST_SUITE_P(
    AxisFacts, QuaternionTurns,
    ::testing::Values(
        TurnRow{"YawTakesForwardToRight", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        TurnRow{"PitchTakesForwardToDown", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        TurnRow{"RollTakesRightToUp", Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
        TurnRow{"AngleAxisUp", Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
        TurnRow{"AngleAxisRight", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Forward(),
                Vector3::Down()},
        TurnRow{"AngleAxisForward", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(),
                Vector3::Up()},
        TurnRow{"NegativeYaw", Quaternion::Euler(0, -90, 0), Vector3::Forward(), Vector3::Left()},
        TurnRow{"LongAxisIsNormalised", Quaternion::AngleAxis(180, Vector3{0, 7, 0}), Vector3::Right(),
                Vector3::Left()},
        TurnRow{"IdentityKeeps", Quaternion::Identity(), Vector3{1, 2, 3}, Vector3{1, 2, 3}}),
    RowName{});

// Order z, then x, then y: rows whose result differs under any other order.
INSTANTIATE_TEST_SUITE_P(
    EulerOrder, QuaternionTurns,
    ::testing::Values(
        TurnRow{"PitchBeforeYaw", Quaternion::Euler(90, 90, 0), Vector3::Forward(), Vector3::Down()},
        TurnRow{"RollBeforeYaw", Quaternion::Euler(0, 90, 90), Vector3::Right(), Vector3::Up()},
        TurnRow{"RollBeforePitch", Quaternion::Euler(90, 0, 90), Vector3::Right(), Vector3::Forward()},
        TurnRow{"AllThree", Quaternion::Euler(90, 90, 90), Vector3::Right(), Vector3::Right()}),
    RowName{});

// The product applies its right operand first, so roll acts first, then pitch, then yaw. The three
// angles are all non-zero and unequal, so swapped factors or swapped arguments give a different
// rotation.
TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    const Vector3 angles{25, -140, 70};
    const Quaternion composed = Quaternion::Euler(0, angles.y, 0) * Quaternion::Euler(angles.x, 0, 0) *
                                Quaternion::Euler(0, 0, angles.z);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), composed));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles.x, angles.y, angles.z), composed));
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::AngleAxis(75, {1, -2, 0.5f});
    for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}, Vector3{-1, 1, 1}}) {
        EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    }
    // Pitch acts first and takes forward to down, which yaw about the vertical leaves alone. In
    // the opposite order yaw would take forward to right, and pitch would leave it there.
    EXPECT_TRUE(Near((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::Forward(),
                     Vector3::Down()));
    EXPECT_EQ(Quaternion::Identity() * a, a);
    // A default quaternion is the identity and so a usable rotation, unlike the default matrix,
    // which is all zeros.
    EXPECT_EQ(Quaternion{}, Quaternion::Identity());
}

TEST(Quaternion, EqualityIsExactAndSignSensitive) {
    const Quaternion q = Quaternion::Euler(0, 90, 0);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
    // The operators compare components, so two forms of one rotation are unequal; Approximately is
    // the one that ignores the sign.
    EXPECT_NE(q, negated);
    EXPECT_TRUE(Quaternion::Approximately(q, negated));
    EXPECT_NE(q, Quaternion::Euler(0, 90.01f, 0));
    // Hundredths of a degree must still be told apart. The dot product of these two is 1 - 3.8e-9,
    // which rounds to 1 in float, so a test on the float dot alone could not see the difference.
    EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::Euler(0, 90.01f, 0)));
}

struct AngleAxisRow : mathtest::NamedRow {
    float degrees;
    Vector3 axis;
    float expectedDegrees;
    Vector3 expectedAxis;
};

class QuaternionAngleAxis : public ::testing::TestWithParam<AngleAxisRow> {};

TEST_P(QuaternionAngleAxis, RoundTrips) {
    const AngleAxisRow& row = GetParam();
    // Starts at a value no row expects, so an angle that is never written fails the check.
    float degrees = -1;
    Vector3 axis;
    Quaternion::AngleAxis(row.degrees, row.axis).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, row.expectedDegrees, 1e-3f);
    EXPECT_TRUE(Near(axis, row.expectedAxis));
}

// The angle comes back non-negative: -60 about up is reported as 60 about down. Turns beyond 180
// keep their size, so 270 does not become 90 about the opposite axis. Without a turn there is no
// axis to recover and Right is returned; a zero axis counts as no turn.
INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionAngleAxis,
    ::testing::Values(AngleAxisRow{"Small", 30, Vector3::Up(), 30, Vector3::Up()},
                      AngleAxisRow{"NonUnitAxis", 45, Vector3{0, 0, 3}, 45, Vector3::Forward()},
                      AngleAxisRow{"HalfTurn", 180, Vector3::Right(), 180, Vector3::Right()},
                      AngleAxisRow{"BeyondHalfTurn", 270, Vector3{1, 1, 0}, 270,
                                   Vector3{0.70710678f, 0.70710678f, 0}},
                      AngleAxisRow{"Negative", -60, Vector3::Up(), 60, Vector3::Down()},
                      AngleAxisRow{"Nothing", 0, Vector3::Up(), 0, Vector3::Right()},
                      AngleAxisRow{"ZeroAxis", 45, Vector3::Zero(), 0, Vector3::Right()}),
    RowName{});

TEST(Quaternion, InverseUndoes) {
    const Quaternion q = Quaternion::Euler(33, 170, -80);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    const Vector3 v{0.5f, -1, 2};
    // The vector check catches an inverse that has the right angle but the wrong axis.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    // A scaled quaternion inverts to the scaled-down conjugate.
    const Quaternion doubled{0, 0, 0, 2};
    // The inverse is the conjugate divided by the squared length: 2 / 4 = 0.5. For unit
    // quaternions the division changes nothing.
    EXPECT_EQ(Quaternion::Inverse(doubled), (Quaternion{0, 0, 0, 0.5f}));
}

TEST(Quaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0)), 40.0f, 1e-3f);
    // Angle reports the shorter way round and so does not exceed 180: a roll of 200 is 160 in the
    // other direction.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 200)), 160.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // Must be exactly zero: the stepping test further down loops until the angle is 0.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    // Small angles stay exact instead of drowning in acos rounding.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.001f, Vector3::Up())),
                0.001f, 1e-6f);
    // Here both operands carry rounding from earlier products, unlike the identity above, so the
    // tolerance is wider.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.01f, {1, 2, 3})), 0.01f, 2e-4f);
    // Quaternions hold half angles, so a half turn gives the cosine of 90 degrees.
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Identity(), Quaternion::Euler(0, 0, 180)), 0.0f, 1e-7f);
}

struct LookRow : mathtest::NamedRow {
    Vector3 forward, up;
    Vector3 expectedEuler;
};

class QuaternionLookRotation : public ::testing::TestWithParam<LookRow> {};

TEST_P(QuaternionLookRotation, MatchesHandComputedRotation) {
    const LookRow& row = GetParam();
    const Quaternion look = Quaternion::LookRotation(row.forward, row.up);
    EXPECT_TRUE(SameRotation(look, Quaternion::Euler(row.expectedEuler)));
    // The forward vector need not have unit length, as the row with (-4, 0, 0) shows, so it is
    // normalised before comparing.
    EXPECT_TRUE(Near(look * Vector3::Forward(), row.forward.Normalized()));
}

// The up vector just settles the roll. With up (3, 1, 0) and forward along x, the x part is
// dropped and plain up remains, giving a yaw of 90. ForwardRolled asks for up to point right,
// which is a roll of -90, written as 270.
INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionLookRotation,
    ::testing::Values(LookRow{"Forward", Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
                      LookRow{"Right", Vector3::Right(), Vector3::Up(), {0, 90, 0}},
                      LookRow{"Back", Vector3::Back(), Vector3::Up(), {0, 180, 0}},
                      LookRow{"Left", Vector3{-4, 0, 0}, Vector3::Up(), {0, 270, 0}},
                      LookRow{"UpWithBackUp", Vector3::Up(), Vector3::Back(), {270, 0, 0}},
                      LookRow{"DownWithForwardUp", Vector3::Down(), Vector3::Forward(), {90, 0, 0}},
                      LookRow{"ForwardRolled", Vector3::Forward(), Vector3::Right(), {0, 0, 270}},
                      LookRow{"ForwardUpsideDown", Vector3::Forward(), Vector3::Down(), {0, 0, 180}},
                      LookRow{"UpNotPerpendicular", Vector3::Right(), Vector3{3, 1, 0}, {0, 90, 0}},
                      LookRow{"Diagonal", Vector3{1, 0, 1}, Vector3::Up(), {0, 45, 0}},
                      LookRow{"DownwardDiagonal", Vector3{0, -1, 1}, Vector3::Up(), {45, 0, 0}}),
    RowName{});

TEST(QuaternionLookRotation, UpIsAsCloseAsPossible) {
    // The third vector is almost straight down, so against up (0, 1, 0) only a sliver of length
    // 0.01 is left to define the roll. Rounding errors grow most in that pair.
    const Vector3 forwards[] = {{1, 2, 3}, {-3, 0.5f, -1}, {0, -1, 0.01f}, {0.2f, 0.1f, -5}};
    const Vector3 ups[] = {{0, 1, 0}, {0.3f, 1, -0.2f}, {1, 0, 0}};
    for (Vector3 forward : forwards) {
        for (Vector3 up : ups) {
            const Quaternion look = Quaternion::LookRotation(forward, up);
            // The dot product of a quaternion with itself is its squared length, so this checks
            // that the result is a unit quaternion.
            EXPECT_NEAR(Quaternion::Dot(look, look), 1.0f, 1e-5f);
            EXPECT_TRUE(Near(look * Vector3::Forward(), forward.Normalized(), 1e-5f));
            // The best reachable up is the wanted up with its forward part removed.
            const Vector3 bestUp = Vector3::ProjectOnPlane(up, forward).Normalized();
            EXPECT_TRUE(Near(look * Vector3::Up(), bestUp, 1e-5f)) << forward << " " << up;
        }
    }
}

// A zero forward gives the identity whatever up is. An up that is zero or parallel to forward
// leaves the roll undefined, so the loop accepts any roll and just requires a finite unit rotation
// with the right forward. The vector of length 1e-3 is short but valid and must not be taken for
// zero.
TEST(QuaternionLookRotation, DegenerateInputsStillGiveRotations) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero(), Vector3::Right()), Quaternion::Identity());
    for (Vector3 forward : {Vector3::Up(), Vector3{0, -3, 0}, Vector3{0, 1e-3f, 0}}) {
        for (Vector3 up : {Vector3::Up(), Vector3::Zero()}) {
            const Quaternion look = Quaternion::LookRotation(forward, up);
            EXPECT_TRUE(std::isfinite(look.x) && std::isfinite(look.y) && std::isfinite(look.z) &&
                        std::isfinite(look.w));
            EXPECT_NEAR(Quaternion::Dot(look, look), 1.0f, 1e-5f);
            EXPECT_TRUE(Near(look * Vector3::Forward(), forward.Normalized())) << forward << " " << up;
        }
    }
}

struct FromToRow : mathtest::NamedRow {
    Vector3 from, to;
};

class QuaternionFromTo : public ::testing::TestWithParam<FromToRow> {};

TEST_P(QuaternionFromTo, TakesTheShortestTurn) {
    const FromToRow& row = GetParam();
    const Quaternion turn = Quaternion::FromToRotation(row.from, row.to);
    EXPECT_NEAR(Quaternion::Dot(turn, turn), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(turn * row.from.Normalized(), row.to.Normalized()));
    // Of all rotations that take one direction to the other, the smallest turns by exactly the
    // angle between them. This rejects results that arrive correctly but add a spin about the
    // target.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), turn), Vector3::Angle(row.from, row.to), 1e-3f);
}

// For opposite vectors the cross product is zero, so a perpendicular axis has to be chosen
// instead. NearlyOpposite is about 179.994 degrees apart, where the cross product is tiny but
// still gives the axis. Same differs in length alone and must give no turn.
INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionFromTo,
    ::testing::Values(FromToRow{"ForwardToRight", Vector3::Forward(), Vector3::Right()},
                      FromToRow{"UpToDown", Vector3::Up(), Vector3::Down()},
                      FromToRow{"ForwardToBack", Vector3::Forward(), Vector3::Back()},
                      FromToRow{"RightToLeft", Vector3::Right(), Vector3{-2, 0, 0}},
                      FromToRow{"OppositeDiagonal", Vector3{1, 2, 3}, Vector3{-1, -2, -3}},
                      FromToRow{"NearlyOpposite", Vector3{1, 0, 0}, Vector3{-1, 1e-4f, 0}},
                      FromToRow{"DifferentLengths", Vector3{1, 1, 0}, Vector3{0, 0, 5}},
                      FromToRow{"Same", Vector3{0.3f, -2, 1}, Vector3{0.6f, -4, 2}},
                      FromToRow{"Small", Vector3{1, 0, 0}, Vector3{1, 1e-3f, 0}}),
    RowName{});

// Any axis perpendicular to forward would solve this case. Fixing it to up means that turning
// round keeps an object upright instead of flipping it over.
TEST(QuaternionFromTo, ForwardToBackTurnsAboutUp) {
    const Quaternion turn = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
    EXPECT_TRUE(Near(turn * Vector3::Up(), Vector3::Up()));
}

// A zero vector has no direction, so there is no turn to compute and the identity is returned
// instead of NaN.
TEST(QuaternionFromTo, ZeroVectorsGiveIdentity) {
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionInterpolation, SlerpMidpointsAndClamping) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.5f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Without clamping the turn continues at the same rate: 1.5 * 90 = 135, and t = -0.5 goes 45
    // degrees backwards.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));

    const Quaternion c = Quaternion::Euler(30, 40, 50);
    const Quaternion d = Quaternion::Euler(-60, 200, 10);
    // With two unrelated rotations there is no simple expected value, so the midpoint is checked
    // by its distance to both ends. Half the whole angle on each side places it on the direct arc.
    const Quaternion mid = Quaternion::Slerp(c, d, 0.5f);
    const float whole = Quaternion::Angle(c, d);
    EXPECT_NEAR(Quaternion::Angle(c, mid), whole / 2.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(mid, d), whole / 2.0f, 1e-3f);
}

TEST(QuaternionInterpolation, TakesTheShortestPath) {
    // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    // Yaw 350 is stored with a half angle of 175, so its dot product with a is cos(170 degrees),
    // which is negative. Interpolation has to flip one sign first or it would travel 340 degrees.
    const Quaternion b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Identity()));
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    // The negated form already has a positive dot product and must not be flipped. A quarter of
    // the way from 10 down through 0 is 10 - 0.25 * 20 = 5.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.25f), Quaternion::Euler(0, 5, 0)));
}

TEST(QuaternionInterpolation, NearlyEqualRotationsStayFiniteAndUnit) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    // At 1e-4 degrees apart the dot product rounds to 1, so the sine that slerp normally divides
    // by can become 0. This case needs another formula, and so does the pair of identical
    // rotations at the end.
    const Quaternion b = a * Quaternion::AngleAxis(1e-4f, Vector3::Up());
    for (float t : {0.0f, 0.3f, 1.0f}) {
        const Quaternion s = Quaternion::Slerp(a, b, t);
        EXPECT_NEAR(Quaternion::Dot(s, s), 1.0f, 1e-6f);
        EXPECT_TRUE(SameRotation(s, a, 2e-4f));
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.5f), a));
}

// Lerp blends components in a straight line and then normalises. The midpoint is 60 by symmetry,
// but at t = 0.25 the blend has w = 0.875 and z = 0.2165, which is about 27.8 degrees and not the
// 30 that Slerp would give.
TEST(QuaternionInterpolation, LerpIsNormalisedAndClamped) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 0, 120);
    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 0, 60)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2.0f), b));
    // Off the midpoint a normalised chord is not the arc: it lags near the ends.
    EXPECT_LT(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f)), 30.0f - 1.0f);
}

TEST(QuaternionRotateTowards, StepsWithoutOvershoot) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), target, 30),
                             Quaternion::Euler(0, 30, 0)));
    // A limit beyond the remaining 90 degrees ends at the target and does not turn past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), target, 120), target));

    Quaternion current = Quaternion::Euler(40, -20, 10);
    const Quaternion goal = Quaternion::Euler(-30, 170, 60);
    float remaining = Quaternion::Angle(current, goal);
    int steps = 0;
    // Ending the loop needs an angle of exactly 0, so the last step must return the goal itself
    // and not a close approximation. Since no two rotations are more than 180 apart, 26 steps of 7
    // degrees are enough; the limit of 100 keeps a stalled step from looping forever.
    while (remaining > 0.0f && steps < 100) {
        current = Quaternion::RotateTowards(current, goal, 7.0f);
        const float next = Quaternion::Angle(current, goal);
        ASSERT_LE(next, remaining) << "step " << steps;
        // Each step must use the full 7 degrees, apart from the last one, which covers whatever
        // remains.
        ASSERT_NEAR(remaining - next, Mathf::Min(7.0f, remaining), 2e-3f) << "step " << steps;
        remaining = next;
        ++steps;
    }
    EXPECT_EQ(remaining, 0.0f);
    EXPECT_LT(steps, 100);
}

TEST(Quaternion, NormaliseMakesUnitLength) {
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 2}), Quaternion::Identity());
    // A zero quaternion has no length to divide by, so it falls back to the identity.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
    // The length is sqrt(4) = 2, so each component halves exactly and can be compared without a
    // tolerance.
    EXPECT_EQ((Quaternion{1, 1, 1, 1}).Normalized(), (Quaternion{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace ballpoint
