/*
 * Checks the light matrix fitted around a centre by mapping world points through it and comparing
 * the results. One test uses a slanted light, the other a vertical one and a centre that moves
 * slightly.
 */
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "engine/render/ShadowProjection.h"

namespace ballpoint {
namespace {

TEST(ShadowProjectionTest, PointsOnOneLightRayShareAMapTexelAndDepthGrowsAwayFromTheLight) {
    const Vector3 toLight = Vector3{0.3f, 1.0f, -0.5f}.Normalized();
    const Vector3 centre{0.2f, 1.0f, 0.5f};
    const Matrix4x4 light = ShadowProjection::Fit(toLight, centre, 2.0f, 20.0f, 2048);

    // Both points lie on the light ray through the centre, half a unit to either side, so only z
    // may differ.
    const Vector3 nearLight = light.MultiplyPoint(centre + toLight * 0.5f);
    const Vector3 farther = light.MultiplyPoint(centre - toLight * 0.5f);
    EXPECT_NEAR(nearLight.x, farther.x, 1e-5f);
    EXPECT_NEAR(nearLight.y, farther.y, 1e-5f);
    EXPECT_LT(nearLight.z, farther.z);
    const Vector3 middle = light.MultiplyPoint(centre);
    // The range -1 to 1 covers 2048 texels, so one texel is 2 / 2048; the 1.01 leaves room for
    // rounding.
    EXPECT_NEAR(middle.x, 0, 2.0f / 2048 * 1.01f) << "the centre is in the middle, to a texel";
    EXPECT_NEAR(middle.y, 0, 2.0f / 2048 * 1.01f);
    EXPECT_NEAR(middle.z, 0, 1e-5f);
    // Two metres across the light is the map's edge.
    const Vector3 across = Vector3::Cross(Vector3::Up(), -toLight).Normalized();
    EXPECT_NEAR(std::abs(light.MultiplyPoint(centre + across * 2.0f).x - middle.x), 1.0f, 1e-4f);
}

TEST(ShadowProjectionTest, TheBoxMovesInWholeTexelsAndALightStraightAboveWorks) {
    // This direction is parallel to the up vector, so their cross product is zero and gives no
    // sideways axis.
    const Vector3 toLight = Vector3::Up();
    const Matrix4x4 a = ShadowProjection::Fit(toLight, {0, 1, 0}, 2.0f, 20.0f, 2048);
    // The box is 4 units wide, so a texel is 4 / 2048, about 0.002, and this shift is a fifth of
    // one.
    const Matrix4x4 b = ShadowProjection::Fit(toLight, {0.0004f, 1, 0}, 2.0f, 20.0f, 2048);
    const Vector3 point{0.5f, 0, 0.5f};
    EXPECT_EQ(a.MultiplyPoint(point), b.MultiplyPoint(point)) << "less than a texel (2 mm) away: the same box";
    EXPECT_GT(a.MultiplyPoint({0, 0, 0}).z, a.MultiplyPoint({0, 1, 0}).z) << "lower is farther from the light";
}

}  // namespace
}  // namespace ballpoint
