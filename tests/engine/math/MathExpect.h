/*
 * Supplies tolerance checks for the math tests and a base for their parameter tables. Each check
 * returns an AssertionResult for use inside EXPECT_TRUE, so a failure shows the two values instead
 * of just false. The angle and distance limits are inclusive: a difference equal to the limit
 * passes.
 */
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/MathPrint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint::mathtest {

// Rotations are compared as rotations: q and -q are equal here.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float maxDegrees = 1e-3f) {
    const float angle = Quaternion::Angle(actual, expected);
    // A NaN angle fails this comparison, so it is reported as a failure instead of slipping
    // through.
    if (angle <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << angle << " deg from " << expected
                                         << " (allowed " << maxDegrees << ")";
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float maxDistance = 1e-5f) {
    const float distance = Vector3::Distance(actual, expected);
    if (distance <= maxDistance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << distance << " from " << expected
                                         << " (allowed " << maxDistance << ")";
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float maxDistance = 1e-5f) {
    const float distance = Vector2::Distance(actual, expected);
    if (distance <= maxDistance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << distance << " from " << expected;
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1e-5f) {
    if (Color::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

// Rows of parameterised tables derive from this: the name labels the test and is what
// gtest prints for the row instead of its bytes.
struct NamedRow {
    // Not owned: the string must outlive the test run, as the literals in the tables do.
    const char* name;
};

// gtest finds this by argument-dependent lookup: a row declared in another namespace still brings
// in mathtest through its NamedRow base.
template <std::derived_from<NamedRow> Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace ballpoint::mathtest
