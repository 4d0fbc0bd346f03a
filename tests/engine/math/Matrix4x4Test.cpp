/*
 * Checks how the 4x4 matrix stores its elements, composes, inverts, and builds poses and
 * projections. Transforms are compared with the same result worked out by hand or through
 * Quaternion, so a mistake in the matrix code does not hide behind itself. Matrices act on column
 * vectors: in a product the right operand is applied first. Points take part in translation and
 * the divide by w, while vectors ignore translation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using mathtest::Near;

::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected,
                                      float tolerance = 1e-5f) {
    // The tolerance is absolute and applies to each element by itself. The reported index is
    // column * 4 + row, so m[13] means row 1 of column 3.
    for (int i = 0; i < 16; ++i) {
        if (std::abs(actual.m[i] - expected.m[i]) > tolerance) {
            return ::testing::AssertionFailure() << actual << "\n differs at m[" << i << "] from\n"
                                                 << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
    // A default matrix is all zeros and not the identity, so code must fill it before using it as
    // a transform.
    Matrix4x4 a;
    EXPECT_EQ(a, Matrix4x4::Zero());
    a(1, 3) = 5;  // row 1, column 3
    EXPECT_EQ(a.m[3 * 4 + 1], 5.0f);
    EXPECT_EQ(a.GetColumn(3), (Vector4{0, 5, 0, 0}));
    EXPECT_EQ(a.GetRow(1), (Vector4{0, 0, 0, 5}));

    const Matrix4x4 moved = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(moved.m[12], 1.0f);
    EXPECT_EQ(moved.m[13], 2.0f);
    EXPECT_EQ(moved.m[14], 3.0f);
    EXPECT_EQ(moved.GetPosition(), (Vector3{1, 2, 3}));

    Matrix4x4 b = Matrix4x4::Identity();
    b.SetColumn(2, {7, 8, 9, 10});
    // Row 0 and column 2 share one element, so the later call wins: the 7 written by SetColumn
    // becomes 3.
    b.SetRow(0, {1, 2, 3, 4});
    EXPECT_EQ(b.GetColumn(2), (Vector4{3, 8, 9, 10}));
    EXPECT_EQ(b.GetRow(0), (Vector4{1, 2, 3, 4}));
}

struct TrsRow : mathtest::NamedRow {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    Vector3 point;
};

class Matrix4x4Trs : public ::testing::TestWithParam<TrsRow> {};

TEST_P(Matrix4x4Trs, TransformsLikeScaleThenRotateThenMove) {
    const TrsRow& row = GetParam();
    const Quaternion rotation = Quaternion::Euler(row.euler);
    const Matrix4x4 trs = Matrix4x4::TRS(row.position, rotation, row.scale);
    const Vector3 byHand = row.position + rotation * Vector3::Scale(row.scale, row.point);

    EXPECT_TRUE(Near(trs.MultiplyPoint(row.point), byHand, 1e-4f));
    // TRS has a bottom row of (0, 0, 0, 1), so w stays 1 and the version without the divide must
    // agree with MultiplyPoint.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(row.point), byHand, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyVector(row.point), rotation * Vector3::Scale(row.scale, row.point), 1e-4f));
    EXPECT_TRUE(NearMatrix(trs, Matrix4x4::Translate(row.position) * Matrix4x4::Rotate(rotation) *
                                    Matrix4x4::Scale(row.scale)));
}

// Both product orders are checked, then the round trip of a point. The scales in the table must
// have no zero component, because such a matrix has no inverse and the hand-built one divides by
// each of them.
TEST_P(Matrix4x4Trs, InverseRoundTrips) {
    const TrsRow& row = GetParam();
    const Matrix4x4 trs = Matrix4x4::TRS(row.position, Quaternion::Euler(row.euler), row.scale);
    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(NearMatrix(trs * inverse, Matrix4x4::Identity(), 1e-5f));
    EXPECT_TRUE(NearMatrix(inverse * trs, Matrix4x4::Identity(), 1e-5f));
    EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(row.point)), row.point, 1e-4f));
    // The inverse of a TRS is the reversed TRS of the inverses.
    const Matrix4x4 reversed = Matrix4x4::Scale({1 / row.scale.x, 1 / row.scale.y, 1 / row.scale.z}) *
                               Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::Euler(row.euler))) *
                               Matrix4x4::Translate(-row.position);
    EXPECT_TRUE(NearMatrix(inverse, reversed, 1e-4f));
    // Rotation and translation leave volume unchanged, so the scale factors alone remain: 2 * 0.5
    // * 3 = 3 for Everything and -2 for MirrorScale, where the sign shows the mirroring.
    EXPECT_NEAR(trs.Determinant(), row.scale.x * row.scale.y * row.scale.z, 1e-4f);
}

// Tiny has a determinant of only 0.001 and must still invert, so a singularity test with a coarse
// absolute threshold would break it. Everything combines three angles with unequal scales, which
// exposes a wrong order of the factors.
INSTANTIATE_TEST_SUITE_P(
    Table, Matrix4x4Trs,
    ::testing::Values(TrsRow{"Identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
                      TrsRow{"MoveOnly", {5, -2, 1}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
                      TrsRow{"YawOnly", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
                      TrsRow{"UniformScale", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, -1, 0.5f}},
                      TrsRow{"Everything", {1, 2, 3}, {30, 45, 60}, {2, 0.5f, 3}, {-1, 4, 0.25f}},
                      TrsRow{"MirrorScale", {-4, 0, 9}, {-10, 200, 5}, {-1, 1, 2}, {3, 3, 3}},
                      TrsRow{"Tiny", {0.01f, 0, 0}, {0, 0, 170}, {0.1f, 0.1f, 0.1f}, {0.5f, 0, 0}}),
    RowName{});

TEST(Matrix4x4, ProductComposesPointTransforms) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4x4 b = Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(45, 0, 10), {1, 3, 1});
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 2}}) {
        EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    }
    // Forward, turned to Right, scaled by 2, moved by 1 along x.
    EXPECT_TRUE(Near(a.MultiplyPoint(Vector3::Forward()), {3, 0, 0}));
    // Multiplying by 1 and adding zeros is exact in float, so no tolerance is needed.
    EXPECT_EQ(Matrix4x4::Identity() * a, a);
}

TEST(Matrix4x4, VectorsIgnoreTranslation) {
    const Matrix4x4 moved = Matrix4x4::Translate({10, 20, 30});
    EXPECT_EQ(moved.MultiplyVector({1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ(moved.MultiplyPoint({1, 2, 3}), (Vector3{11, 22, 33}));
    // The fourth component decides: with w = 0 the translation column is multiplied away, with w =
    // 1 it is added once.
    EXPECT_EQ((moved * Vector4{1, 2, 3, 0}), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ((moved * Vector4{1, 2, 3, 1}), (Vector4{11, 22, 33, 1}));
}

TEST(Matrix4x4, GeneralInverseAndSingularMatrices) {
    Matrix4x4 general;
    // Filled column by column. The bottom row becomes (3, 2, 1, 1), so an inverse that assumes an
    // affine matrix cannot pass.
    const float values[16] = {2, 0, 1, 3, 1, 1, 0, 2, 0, 4, 1, 1, 5, 0, 2, 1};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    EXPECT_TRUE(NearMatrix(general * general.Inverse(), Matrix4x4::Identity(), 1e-5f));
    EXPECT_NEAR(general.Determinant(), general.Transpose().Determinant(), 1e-4f);
    EXPECT_NE(general.Determinant(), 0.0f);

    Matrix4x4 singular = general;
    // Makes row 2 a multiple of row 0. The entries are small whole numbers, so the products stay
    // exact and the determinant can be compared with zero exactly.
    singular.SetRow(2, singular.GetRow(0) * 2.0f);
    EXPECT_EQ(singular.Determinant(), 0.0f);
    // A singular matrix yields the zero matrix instead of infinities, which callers can test for.
    // Scaling y by 0 is the simplest such case, since the flattened height cannot be recovered.
    EXPECT_EQ(singular.Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, TransposeOfRotationIsItsInverse) {
    const Matrix4x4 rotation = Matrix4x4::Rotate(Quaternion::Euler(12, -70, 33));
    // Holds for pure rotations because their columns are perpendicular and of unit length; scale
    // would break it.
    EXPECT_TRUE(NearMatrix(rotation.Transpose(), rotation.Inverse()));
    EXPECT_EQ(rotation.Transpose().Transpose(), rotation);
    EXPECT_EQ(rotation.Transpose()(0, 2), rotation(2, 0));
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToGlClipSpace) {
    const float fov = 60, aspect = 2, nearPlane = 0.1f, farPlane = 100;
    const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // fov is the full vertical angle, so the top edge at depth d lies at d * tan(30 degrees),
    // about 2.89 for the depth of 5 used below. The side edge is aspect times as far out.
    const float halfHeight = std::tan(fov * 0.5f * Mathf::DEG2RAD);
    // Right-handed eye space: the camera looks down -z.
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, -nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, -farPlane}).z, 1.0f, 1e-4f);
    EXPECT_NEAR(projection.MultiplyPoint({0, halfHeight * 5, -5}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(projection.MultiplyPoint({aspect * halfHeight * 5, -halfHeight * 5, -5}).y, -1.0f, 1e-5f);
    EXPECT_NEAR(projection.MultiplyPoint({aspect * halfHeight * 5, 0, -5}).x, 1.0f, 1e-5f);
    // w carries the distance in front of the camera, and the later divide by it makes far objects
    // smaller.
    EXPECT_EQ((projection * Vector4{0, 0, -5, 1}).w, 5.0f);

    // An engine camera space point straight ahead lands in the middle after the z flip.
    const Matrix4x4 fromEngineCamera = projection * Matrix4x4::Scale({1, 1, -1});
    EXPECT_NEAR(fromEngineCamera.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_GT(fromEngineCamera.MultiplyPoint({1, 0, 10}).x, 0.0f);  // x stays right
    EXPECT_TRUE(NearMatrix(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f));
}

TEST(Matrix4x4, OrthoMapsTheBoxToGlClipSpace) {
    // The last two arguments are distances along -z, so the box runs from z = -0.5 to z = -10. Its
    // centre is ((-2 + 4) / 2, 0, -(0.5 + 10) / 2) = (1, 0, -5.25).
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 4, -1, 1, 0.5f, 10);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-2, -1, -0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 1, -10}), {1, 1, 1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({1, 0, -5.25f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    // The offset is (3, 0, 4) with length 5, so the target is the point 5 units along the pose's
    // own forward axis. Equal heights keep the pose level, which lets up stay exactly up.
    const Vector3 from{1, 2, 3}, to{4, 2, 7};
    const Matrix4x4 pose = Matrix4x4::LookAt(from, to);
    EXPECT_TRUE(Near(pose.MultiplyPoint({0, 0, 5}), to, 1e-5f));
    EXPECT_TRUE(Near(pose.MultiplyVector(Vector3::Up()), Vector3::Up()));
    // The inverse is the world-to-camera matrix: the target sits straight ahead.
    EXPECT_TRUE(Near(pose.Inverse().MultiplyPoint(to), {0, 0, 5}, 1e-5f));
}

}  // namespace
}  // namespace ballpoint
