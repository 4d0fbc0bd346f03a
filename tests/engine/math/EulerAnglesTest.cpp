/*
 * Checks that reading Euler angles from a quaternion gives canonical values which rebuild the same
 * rotation. One helper checks the range of the angles, and another converts angles to a rotation,
 * reads them back and compares the two rotations. A table fixes the exact angles for chosen
 * inputs, and sweeps over a grid, near-vertical pitches and random rotations test the round trip
 * alone. Comparing rotations is necessary because different angles can describe the same one, most
 * of all at x = 90 and x = -90.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using mathtest::SameRotation;

// Float angles carry about 2e-5 degrees of rounding each; gimbal read-back adds as much.
constexpr float ROUND_TRIP_DEGREES = 2e-4f;

::testing::AssertionResult InReadBackRange(Vector3 angles) {
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated test so that NaN, which fails every comparison, is reported as
        // well.
        if (!(angles[axis] >= 0.0f && angles[axis] < 360.0f)) {
            return ::testing::AssertionFailure() << angles << " has a component outside [0, 360)";
        }
    }
    // Negative pitches have been wrapped by now, so [-90, 90] appears as 0 to 90 and 270 to 360;
    // what lies between is out of range.
    if (angles.x > 90.0f && angles.x < 270.0f) {
        return ::testing::AssertionFailure() << angles << " reads x outside [-90, 90]";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RoundTrips(Vector3 input) {
    const Quaternion rotation = Quaternion::Euler(input);
    // These may differ from the input and still be right: (180, 0, 0) reads back as (0, 180, 180).
    const Vector3 angles = rotation.EulerAngles();
    // The range comes first, since angles outside it could still rebuild the rotation and would
    // pass the second check.
    if (auto range = InReadBackRange(angles); !range) return range << " for input " << input;
    if (auto same = SameRotation(Quaternion::Euler(angles), rotation, ROUND_TRIP_DEGREES); !same) {
        return same << " for input " << input << " read back as " << angles;
    }
    return ::testing::AssertionSuccess();
}

struct ReadBackRow : mathtest::NamedRow {
    Vector3 input, expected;
};

class EulerReadBack : public ::testing::TestWithParam<ReadBackRow> {};

TEST_P(EulerReadBack, GivesTheCanonicalAngles) {
    const ReadBackRow& row = GetParam();
    const Vector3 angles = Quaternion::Euler(row.input).EulerAngles();
    EXPECT_TRUE(InReadBackRange(angles));
    for (int axis = 0; axis < 3; ++axis) {
        // Compared on the circle: 359.9999 reads as 0.
        EXPECT_NEAR(Mathf::DeltaAngle(angles[axis], row.expected[axis]), 0.0f, 1e-3f)
            << "axis " << axis << ", read " << angles;
    }
    EXPECT_TRUE(RoundTrips(row.input));
}

// In the gimbal rows the read-back puts the whole turn into y and sets z to 0: (90, 50, 20) gives
// y = 50 - 20 = 30, and (-90, 30, 40) gives y = 30 + 40 = 70 with x wrapped to 270. PitchBeyond
// turns 120 into 180 - 120 = 60 and adds 180 to y and z, giving (60, 210, 180).
INSTANTIATE_TEST_SUITE_P(
    Table, EulerReadBack,
    ::testing::Values(ReadBackRow{"Zero", {0, 0, 0}, {0, 0, 0}},
                      ReadBackRow{"Plain", {10, 20, 30}, {10, 20, 30}},
                      ReadBackRow{"NegativesWrap", {-30, -45, -60}, {330, 315, 300}},
                      ReadBackRow{"AboveHalfTurn", {45, 200, 300}, {45, 200, 300}},
                      ReadBackRow{"SeveralTurns", {370, 725, -1080}, {10, 5, 0}},
                      ReadBackRow{"JustBelowGimbal", {89, 10, 20}, {89, 10, 20}},
                      ReadBackRow{"JustAboveMinusGimbal", {-89, 10, 20}, {271, 10, 20}},
                      // At x = 90 only y - z is defined; at x = -90 only y + z.
                      ReadBackRow{"GimbalUpYaw", {90, 30, 0}, {90, 30, 0}},
                      ReadBackRow{"GimbalUpRoll", {90, 0, 30}, {90, 330, 0}},
                      ReadBackRow{"GimbalUpBoth", {90, 50, 20}, {90, 30, 0}},
                      ReadBackRow{"GimbalDownBoth", {-90, 30, 40}, {270, 70, 0}},
                      ReadBackRow{"GimbalDownAs270", {270, 10, 0}, {270, 10, 0}},
                      ReadBackRow{"GimbalUpWrapped", {450, -20, 0}, {90, 340, 0}},
                      // x past 90 is re-expressed: (180 - x, y + 180, z + 180).
                      ReadBackRow{"PitchOver", {180, 0, 0}, {0, 180, 180}},
                      ReadBackRow{"PitchBeyond", {120, 30, 0}, {60, 210, 180}},
                      ReadBackRow{"PitchBeyondNegative", {-100, 0, 10}, {280, 180, 190}}),
    RowName{});

TEST(EulerRoundTrip, WholeGridOfAngles) {
    // Steps of 15 degrees hit +-90, 180, 270 and the wrap points on every axis.
    int failures = 0;
    // The failure limit is tested only here, so the 625 combinations of one x finish before the
    // sweep stops. In all there are 25 * 625 = 15625 inputs.
    for (int x = -180; x <= 180 && failures < 5; x += 15) {
        for (int y = -360; y <= 360; y += 30) {
            for (int z = -360; z <= 360; z += 30) {
                const auto result = RoundTrips(Vector3{float(x), float(y), float(z)});
                if (!result) {
                    ADD_FAILURE() << result.message();
                    ++failures;
                }
            }
        }
    }
}

TEST(EulerRoundTrip, NearGimbalLock) {
    // Floats just below 90 are about 7.6e-6 apart, so 89.99999f is still a different value from
    // 90. The list approaches the pole from both sides, where the read-back has to change over to
    // its gimbal form.
    const std::vector<float> pitches = {89.9f,   89.99f,  89.999f,  89.9999f, 89.99999f, 90.0f,
                                        90.0001f, 90.001f, 90.1f,    -89.9f,   -89.999f,  -89.99999f,
                                        -90.0f,  -90.0001f, -90.01f, 269.999f, 270.0001f};
    for (float pitch : pitches) {
        // Each pair holds yaw in x and roll in y. The pairs with both set matter most, since near
        // the pole the two act about almost the same axis.
        for (Vector2 yawRoll : {Vector2{0, 0}, Vector2{37, 0}, Vector2{0, 123}, Vector2{-150, 75},
                                Vector2{359.5f, 0.5f}}) {
            EXPECT_TRUE(RoundTrips({pitch, yawRoll.x, yawRoll.y}));
        }
    }
}

TEST(EulerRoundTrip, RandomRotations) {
    // The fixed seed repeats the same rotations on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 generator(20240611u);
    std::normal_distribution<float> component(0.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        // Four independent normal values, once normalised, spread evenly over all rotations;
        // uniform values would crowd towards the corners of a cube.
        const Quaternion rotation = Quaternion::Normalize(
            {component(generator), component(generator), component(generator), component(generator)});
        const Vector3 angles = rotation.EulerAngles();
        // ASSERT ends the test at the first bad rotation instead of reporting up to 2000 of them.
        ASSERT_TRUE(InReadBackRange(angles)) << rotation;
        ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), rotation, ROUND_TRIP_DEGREES)) << angles;
    }
}

TEST(EulerRoundTrip, UnnormalisedQuaternionReadsAsItsRotation) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    // Scaling all four components by 3 leaves the rotation the same, so the read-back has to
    // cancel the length. Unscaled use would push the sine of the pitch up ninefold, since it is a
    // product of two components.
    const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    const Vector3 angles = scaled.EulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 40.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace ballpoint
