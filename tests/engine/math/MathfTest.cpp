/*
 * Checks the scalar math helpers: approximate equality, rounding, clamping, interpolation, angle
 * wrapping, stepping and damped motion. Behaviour with many input cases is driven by tables, where
 * a row struct holds the inputs with the expected results and one TEST_P body runs for each row.
 * Exact comparison is used where the result must be a particular float, such as a clamped bound or
 * a reached target, and a tolerance where rounding is expected. The SmoothDamp tests also depend
 * on state: velocity is passed by reference, and the value left by one call feeds the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {


struct ApproximatelyRow : mathtest::NamedRow {
    float a, b;
    bool expected;
};

class MathfApproximately : public ::testing::TestWithParam<ApproximatelyRow> {};

// Each pair is tried in both orders, because a tolerance scaled by just one of the arguments could
// give different answers when they are swapped.
TEST_P(MathfApproximately, IsRelativeAndSymmetric) {
    const ApproximatelyRow& row = GetParam();
    EXPECT_EQ(Mathf::Approximately(row.a, row.b), row.expected);
    EXPECT_EQ(Mathf::Approximately(row.b, row.a), row.expected);
}

// The rows bracket the relative limit: 0.5 at a million is 5e-7 of the value and passes, while
// 0.0002 at 100 is 2e-6 and fails. Next to zero a relative limit shrinks to nothing, so the two
// zero rows pin a tiny absolute floor that accepts 1e-45 but not 1e-40.
INSTANTIATE_TEST_SUITE_P(
    Table, MathfApproximately,
    ::testing::Values(ApproximatelyRow{"Equal", 3.0f, 3.0f, true},
                      ApproximatelyRow{"MillionPlusHalf", 1e6f, 1e6f + 0.5f, true},
                      ApproximatelyRow{"OnePlusTenMillionths", 1.0f, 1.00001f, false},
                      ApproximatelyRow{"OnePlusHalfMillionth", 1.0f, 1.0000005f, true},
                      ApproximatelyRow{"HundredApart", 100.0f, 100.0002f, false},
                      ApproximatelyRow{"ZeroAndDenormal", 0.0f, 1e-45f, true},
                      ApproximatelyRow{"ZeroAndTiny", 0.0f, 1e-40f, false},
                      ApproximatelyRow{"OppositeSigns", -1.0f, 1.0f, false}),
    RowName{});

struct RoundRow : mathtest::NamedRow {
    float value;
    int rounded, floored, ceiled;
};

class MathfRounding : public ::testing::TestWithParam<RoundRow> {};

TEST_P(MathfRounding, TiesGoToEven) {
    const RoundRow& row = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(row.value), row.rounded);
    // For -0.5 the float result may be negative zero, which still compares equal to 0.
    EXPECT_EQ(Mathf::Round(row.value), float(row.rounded));
    EXPECT_EQ(Mathf::FloorToInt(row.value), row.floored);
    EXPECT_EQ(Mathf::CeilToInt(row.value), row.ceiled);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. BelowTie and AboveTie are the
// floats directly next to 2.5 and must not be treated as ties. LargeWhole is 2^24, where the
// spacing of floats reaches whole numbers, so adding a half before truncating could disturb the
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, MathfRounding,
    ::testing::Values(RoundRow{"TwoAndHalf", 2.5f, 2, 2, 3}, RoundRow{"ThreeAndHalf", 3.5f, 4, 3, 4},
                      RoundRow{"MinusTwoAndHalf", -2.5f, -2, -3, -2},
                      RoundRow{"MinusThreeAndHalf", -3.5f, -4, -4, -3},
                      RoundRow{"Half", 0.5f, 0, 0, 1}, RoundRow{"OneAndHalf", 1.5f, 2, 1, 2},
                      RoundRow{"MinusHalf", -0.5f, 0, -1, 0},
                      RoundRow{"BelowTie", 2.4999998f, 2, 2, 3},
                      RoundRow{"AboveTie", 2.5000002f, 3, 2, 3},
                      RoundRow{"MinusAboveTie", -2.6f, -3, -3, -2},
                      RoundRow{"Whole", 7.0f, 7, 7, 7},
                      RoundRow{"LargeWhole", 16777216.0f, 16777216, 16777216, 16777216}),
    RowName{});

// Converting an out-of-range float to int is undefined in C++, so the helpers have to catch these
// inputs before the cast. Values that are too large stop at the nearest int limit, infinities
// included, and NaN becomes 0.
TEST(MathfRounding, SaturatesOutsideIntRange) {
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::INFINITY_F), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-Mathf::INFINITY_F), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfConstants, HaveTheDocumentedValues) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(90.0f * Mathf::DEG2RAD, Mathf::PI / 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::RAD2DEG, 180.0f);
    EXPECT_TRUE(std::isinf(Mathf::INFINITY_F) && Mathf::INFINITY_F > 0.0f);
    EXPECT_GT(Mathf::EPSILON, 0.0f);
    // Half of the smallest denormal lies midway between it and zero and rounds to the even side,
    // zero. Twice that denormal would already fail here. The check needs denormals to be enabled.
    EXPECT_EQ(Mathf::EPSILON / 2.0f, 0.0f);  // nothing positive below it
    EXPECT_FALSE(Mathf::IsFinite(Mathf::INFINITY_F));
    EXPECT_FALSE(Mathf::IsFinite(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(Mathf::IsFinite(1e38f));
}

TEST(MathfClamp, FloatAndIntegerForms) {
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // Integer bounds with a float value still take the float form.
    EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Mathf::Clamp(12, 0, 10), 10);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 10), 0);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(Mathf::Min(3, 4), 3);
    EXPECT_EQ(Mathf::Max(-1.5f, 0), 0.0f);
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(-7.5f), 7.5f);
}

// Lerp limits t to 0..1, so t = 1.5 stops at 20. LerpUnclamped extrapolates: 10 + 10 * 1.5 = 25,
// and t = -1 gives 10 - 10 = 0.
TEST(MathfLerp, ClampedAndUnclamped) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    // A straight Lerp would give 1.0 at this t, so anything less shows that the curve starts
    // slowly.
    EXPECT_LT(Mathf::SmoothStep(0.0f, 10.0f, 0.1f), 1.0f);  // eased start
}

struct InverseLerpRow : mathtest::NamedRow {
    float a, b, value, expected;
};

class MathfInverseLerp : public ::testing::TestWithParam<InverseLerpRow> {};

TEST_P(MathfInverseLerp, IsClampedToUnitRange) {
    const InverseLerpRow& row = GetParam();
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(row.a, row.b, row.value), row.expected);
}

// Reversed bounds work without special care from the caller: (2.5 - 10) / (0 - 10) = 0.75.
// ReversedPastEnd computes to 3 and is clamped to 1. Equal bounds would divide by zero, so the
// result is fixed at 0 wherever the value lies.
INSTANTIATE_TEST_SUITE_P(
    Table, MathfInverseLerp,
    ::testing::Values(InverseLerpRow{"Middle", 0, 10, 5, 0.5f},
                      InverseLerpRow{"Reversed", 10, 0, 2.5f, 0.75f},
                      InverseLerpRow{"BelowStart", 0, 10, -5, 0},
                      InverseLerpRow{"PastEnd", 0, 10, 20, 1},
                      InverseLerpRow{"ReversedPastEnd", 10, 0, -20, 1},
                      InverseLerpRow{"EqualBoundsAtValue", 3, 3, 3, 0},
                      InverseLerpRow{"EqualBoundsElsewhere", 3, 3, 10, 0}),
    RowName{});

struct AngleRow : mathtest::NamedRow {
    float current, target, expected;
};

class MathfDeltaAngle : public ::testing::TestWithParam<AngleRow> {};

// The result lies in the half-open range (-180, 180], which leaves a half turn just one possible
// answer, +180, in whichever direction it was asked for.
TEST_P(MathfDeltaAngle, IsShortestSignedDifference) {
    const AngleRow& row = GetParam();
    const float delta = Mathf::DeltaAngle(row.current, row.target);
    EXPECT_NEAR(delta, row.expected, 1e-4f);
    EXPECT_GT(delta, -180.0f);
    EXPECT_LE(delta, 180.0f);
}

// Whole turns are removed first: 0 to 540 leaves 180, -350 to 20 is 370 and leaves 10, and 0 to
// -190 becomes 170 the other way.
INSTANTIATE_TEST_SUITE_P(
    Table, MathfDeltaAngle,
    ::testing::Values(AngleRow{"QuarterUp", 0, 90, 90}, AngleRow{"QuarterDownByWrap", 0, 270, -90},
                      AngleRow{"AcrossZeroDown", 10, 350, -20}, AngleRow{"AcrossZeroUp", 350, 10, 20},
                      AngleRow{"HalfTurnIsPositive", 0, 180, 180},
                      AngleRow{"HalfTurnBackIsPositive", 180, 0, 180},
                      AngleRow{"MinusHalfTurn", 0, -180, 180},
                      AngleRow{"SeveralTurns", 0, 540, 180}, AngleRow{"WholeTurns", 720, 0, 0},
                      AngleRow{"NegativeTarget", 0, -190, 170},
                      AngleRow{"NegativeCurrent", -350, 20, 10}),
    RowName{});

struct RepeatRow : mathtest::NamedRow {
    float t, length, repeated, pingPong;
};

class MathfRepeat : public ::testing::TestWithParam<RepeatRow> {};

// Repeat covers [0, length) and jumps back to 0 at length. PingPong has a period of twice the
// length and does reach it, so at t = 3 with length 3 they give 0 and 3.
TEST_P(MathfRepeat, WrapsAndBounces) {
    const RepeatRow& row = GetParam();
    EXPECT_NEAR(Mathf::Repeat(row.t, row.length), row.repeated, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(row.t, row.length), row.pingPong, 1e-5f);
}

// OnePastLength shows the difference: 4 wraps to 1, but bounces back from 3 to 2. For t = -1,
// Repeat counts down from the end to 2, while PingPong mirrors about zero and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MathfRepeat,
    ::testing::Values(RepeatRow{"Inside", 1, 3, 1, 1}, RepeatRow{"OnePastLength", 4, 3, 1, 2},
                      RepeatRow{"AtLength", 3, 3, 0, 3}, RepeatRow{"TwiceLength", 6, 3, 0, 0},
                      RepeatRow{"Negative", -1, 3, 2, 1}, RepeatRow{"Degrees", 370, 360, 10, 350},
                      RepeatRow{"FractionalLength", 5, 2.5f, 0, 0}),
    RowName{});

TEST(MathfRepeat, TinyNegativeStaysBelowLength) {
    // -1e-8 + 360 rounds to 360 in float; the wrapped value must still be inside [0, 360).
    const float wrapped = Mathf::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(wrapped, 0.0f);
    // The upper bound is strict, so a plain addition of the length that rounds up to 360 fails
    // here.
    EXPECT_LT(wrapped, 360.0f);
}

// The result is -1 or 1 and not 0, so it can be used as a factor without wiping out the other
// operand. Negative zero compares equal to zero and therefore counts as positive too.
TEST(MathfSign, ZeroCountsAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfMoveTowards, StepsWithoutPassingTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
    // A step exactly as long as the remaining distance must land on the target itself, without
    // leftover rounding.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 1.0f), 10.0f);
}

TEST(MathfMoveTowards, AnglesTakeTheShortWay) {
    // The result continues from the current angle and is not wrapped. From 350 the short way to 10
    // is +20, so steps lead through 355 and 360.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // When the step covers the remaining 20 degrees the target is returned as given, 10 and not
    // the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
}

TEST(MathfSmoothDamp, FirstStepMatchesTheSpringApproximation) {
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    float velocity = 0.0f;
    const float result = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::INFINITY_F, 0.1f);
    const float decay = 1.0f / (1.0f + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
    // The start is 10 below the target. The spring adds omega * 10 * 0.1 = 2 to that, so 12 *
    // decay remains, with decay about 0.819. The result is about 0.173 and the velocity about
    // 3.28.
    EXPECT_NEAR(result, 10.0f - 12.0f * decay, 1e-5f);
    EXPECT_NEAR(velocity, 4.0f * decay, 1e-5f);
}

// Runs five simulated seconds towards a positive and a negative target. Multiplying by
// Sign(target) folds both runs into the positive case, so one pair of bounds catches a move the
// wrong way and an overshoot. ASSERT stops at the first bad frame instead of reporting all later
// ones.
TEST(MathfSmoothDamp, ConvergesMonotonicallyWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        float current = 0.0f, velocity = 0.0f;
        float previousDistance = Mathf::Abs(target);
        for (int frame = 0; frame < 300; ++frame) {
            current = Mathf::SmoothDamp(current, target, velocity, 0.3f, Mathf::INFINITY_F, 1.0f / 60.0f);
            const float distance = Mathf::Abs(target - current);
            ASSERT_LE(distance, previousDistance) << "frame " << frame;
            ASSERT_GE(current * Mathf::Sign(target), 0.0f);
            ASSERT_LE(current * Mathf::Sign(target), Mathf::Abs(target)) << "frame " << frame;
            previousDistance = distance;
        }
        EXPECT_NEAR(current, target, 1e-3f);
    }
}

TEST(MathfSmoothDamp, CarriesVelocityBetweenCalls) {
    float carried = 0.0f;
    float current = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        current = Mathf::SmoothDamp(current, 10.0f, carried, 0.5f, Mathf::INFINITY_F, 0.05f);
    }
    EXPECT_GT(carried, 0.0f);

    // Forgetting the velocity every call gives a slower start.
    float forgotten = 0.0f;
    float other = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        // Starts each call from rest; the remaining arguments match the first loop, so the gap
        // between the two positions comes from the velocity alone.
        forgotten = 0.0f;
        other = Mathf::SmoothDamp(other, 10.0f, forgotten, 0.5f, Mathf::INFINITY_F, 0.05f);
    }
    EXPECT_GT(current, other + 0.1f);
}

// At speed 100 a step of 0.1 would fly far past a target 1 away. The position must stop exactly
// there, and the velocity must be cleared or the next call would carry it onward.
TEST(MathfSmoothDamp, SnapsToTargetInsteadOfPassingIt) {
    float velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.3f, Mathf::INFINITY_F, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// The target is too far away to reach, so the speed limit governs the whole run. The lower bound
// of 0.8 shows that the motion also gets close to that limit and is not merely slow.
TEST(MathfSmoothDamp, MaxSpeedLimitsTravel) {
    float current = 0.0f, velocity = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        current = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, 1.0f, 0.01f);
        ASSERT_LE(velocity, 1.0f + 1e-4f);
    }
    // One second at no more than 1 m/s.
    EXPECT_LE(current, 1.0f + 1e-3f);
    EXPECT_GT(current, 0.8f);
}

// A zero step, as in a paused game, must keep position and velocity exactly. A formula that
// divides by the time step would produce infinity or NaN here.
TEST(MathfSmoothDamp, ZeroTimeStepChangesNothing) {
    float velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, Mathf::INFINITY_F, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

// The angle climbs from 350 to 370 without being wrapped, so the final check goes through
// DeltaAngle, which treats 370 and 10 as equal.
TEST(MathfSmoothDamp, AngleGoesTheShortWay) {
    float current = 350.0f, velocity = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, Mathf::INFINITY_F, 1.0f / 60.0f);
        ASSERT_GE(current, 350.0f);
        ASSERT_LE(current, 370.0f);
    }
    EXPECT_NEAR(Mathf::DeltaAngle(current, 10.0f), 0.0f, 1e-2f);
}

TEST(MathfTrigonometry, UsesRadiansAndClampsInverseInputs) {
    EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Cos(Mathf::PI), -1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Atan2(1.0f, -1.0f), 0.75f * Mathf::PI, 1e-6f);
    // The input is the next float above 1, as rounding in a dot product can produce. The standard
    // acos returns NaN outside -1..1, so the argument has to be clamped first.
    EXPECT_EQ(Mathf::Acos(1.0000001f), 0.0f);
    EXPECT_NEAR(Mathf::Acos(-1.5f), Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::Asin(2.0f), Mathf::PI / 2.0f, 1e-6f);
    EXPECT_EQ(Mathf::Sqrt(16.0f), 4.0f);
}

}  // namespace
}  // namespace ballpoint
