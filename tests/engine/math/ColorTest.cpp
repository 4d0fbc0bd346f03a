/*
 * Checks colour constants, conversion from bytes, per-channel arithmetic and blending. Values
 * built from exact fractions are compared exactly, the rest through Near. Channels may leave the
 * range 0 to 1, because only Lerp clamps, and it clamps the blend factor rather than the colours.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "tests/engine/math/MathExpect.h"

namespace ballpoint {
namespace {

using mathtest::Near;

TEST(Color, DefaultIsOpaqueBlack) {
    EXPECT_EQ(Color{}, Color::Black());
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ(Color::White(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Color::Red(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Color::Green(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Color::Blue(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(Color::Gray(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Yellow().r, 1.0f);
    // Yellow is held to bounds and not to exact values, so a shade slightly off (1, 1, 0) passes.
    EXPECT_GT(Color::Yellow().g, 0.9f);
    EXPECT_LT(Color::Yellow().b, 0.1f);
}

TEST(Color, FromBytes) {
    EXPECT_EQ(Color::FromRgba8(255, 0, 255, 255), (Color{1, 0, 1, 1}));
    // Bytes are divided by 255, so 51 gives 0.2. Left out, alpha counts as fully opaque.
    EXPECT_TRUE(Near(Color::FromRgba8(128, 64, 0, 51), {128 / 255.0f, 64 / 255.0f, 0, 0.2f}));
    EXPECT_EQ(Color::FromRgba8(10, 20, 30).a, 1.0f);
}

TEST(Color, ArithmeticIsPerChannel) {
    const Color a{0.2f, 0.4f, 0.6f, 1.0f};
    const Color b{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(Near(a + b, {0.7f, 0.9f, 1.1f, 1.5f}));  // not clamped
    EXPECT_TRUE(Near(a - b, {-0.3f, -0.1f, 0.1f, 0.5f}));
    EXPECT_TRUE(Near(a * b, {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_TRUE(Near(a * 2.0f, {0.4f, 0.8f, 1.2f, 2.0f}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_TRUE(Near(a / 2.0f, {0.1f, 0.2f, 0.3f, 0.5f}));
    Color c = a;
    c += b;
    c -= b;
    c *= 1.0f;
    EXPECT_TRUE(Near(c, a));
    // 0.99999994f is the float just below 1, so this shows that comparison uses no tolerance.
    EXPECT_NE(a, (Color{0.2f, 0.4f, 0.6f, 0.99999994f}));
}

TEST(Color, LerpClamps) {
    const Color from = Color::Black(), to = Color::White();
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
    // Alpha is extrapolated like the other channels: 0 + 1.5 * (1 - 0) = 1.5.
    EXPECT_TRUE(Near(Color::LerpUnclamped(Color::Clear(), Color::Red(), 1.5f), {1.5f, 0, 0, 1.5f}));
}

}  // namespace
}  // namespace ballpoint
