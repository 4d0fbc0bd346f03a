/*
 * Checks two-component vector arithmetic, length and interpolation against values worked out by
 * hand. Results that floats hold exactly are compared with ==, while rounded ones go through Near
 * or Approximately. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "tests/engine/math/MathExpect.h"

namespace ballpoint {
namespace {

using mathtest::Near;

TEST(Vector2, ArithmeticAndIndexing) {
    Vector2 v{1, 2};
    EXPECT_EQ((v + Vector2{3, 4}), (Vector2{4, 6}));
    EXPECT_EQ((v - Vector2{3, 5}), (Vector2{-2, -3}));
    EXPECT_EQ(-v, (Vector2{-1, -2}));
    EXPECT_EQ(v * 2.0f, 2.0f * v);
    EXPECT_EQ(v / 2.0f, (Vector2{0.5f, 1}));
    // From (1, 2) these steps give (2, 3) and then (6, 9), small integers that floats hold
    // exactly.
    v += {1, 1};
    v *= 3.0f;
    EXPECT_EQ(v, (Vector2{6, 9}));
    v -= {6, 0};
    v /= 3.0f;
    EXPECT_EQ(v, (Vector2{0, 3}));
    v[0] = 5;
    EXPECT_EQ(v[0], 5.0f);
    EXPECT_EQ(v[1], 3.0f);
    EXPECT_NE(v, (Vector2{5, 3.0000002f}));  // exact comparison
}

TEST(Vector2, LengthsAndNormalisation) {
    EXPECT_EQ((Vector2{3, 4}).Magnitude(), 5.0f);
    EXPECT_EQ((Vector2{3, 4}).SqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near((Vector2{3, 4}).Normalized(), {0.6f, 0.8f}));
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    // A length of 1e-7 counts as too short to have a direction, so the result is zero and not (1,
    // 0).
    EXPECT_EQ((Vector2{1e-7f, 0}).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5.0f);
}

TEST(Vector2, LerpClampsAndConstantsPoint) {
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.5f), (Vector2{5, 10}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2.0f), (Vector2{10, 20}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, -1.0f), Vector2::Zero());
    EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {10, 20}, 2.0f), (Vector2{20, 40}));
    EXPECT_EQ(Vector2::Up(), (Vector2{0, 1}));
    EXPECT_EQ(Vector2::Right(), (Vector2{1, 0}));
    EXPECT_EQ(Vector2::One(), (Vector2{1, 1}));
    EXPECT_TRUE(Vector2::Approximately({1, 1}, {1, 1.000001f}));
    EXPECT_FALSE(Vector2::Approximately({1, 1}, {1, 1.001f}));
}

}  // namespace
}  // namespace ballpoint
