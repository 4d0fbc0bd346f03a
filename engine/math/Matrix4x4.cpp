/*
 * Builds, inverts and applies 4x4 transforms, addressing entries by row and column so that the
 * column-major storage matters only where the array is indexed directly. Poses are assembled in
 * layers: LookAt goes through TRS, which starts from Rotate. Determinant and Inverse share one set
 * of minors computed in double, and narrow to float at the very end. The product functions treat
 * vectors as columns, so the right-hand matrix of a product acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace ballpoint {

namespace {

// The twelve 2x2 minors of the top and bottom row pairs, in double: both the determinant
// and the inverse are built from them.
struct Minors {
    double a[16];
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;

    // The copy into a must come first, since At reads it. The s values come from rows 0 and 1, the
    // c values from rows 2 and 3, and the index 0..5 stands for the column pairs 01, 02, 03, 12,
    // 13, 23 in both.
    explicit Minors(const float (&m)[16]) {
        for (int i = 0; i < 16; ++i) a[i] = m[i];
        s0 = At(0, 0) * At(1, 1) - At(1, 0) * At(0, 1);
        s1 = At(0, 0) * At(1, 2) - At(1, 0) * At(0, 2);
        s2 = At(0, 0) * At(1, 3) - At(1, 0) * At(0, 3);
        s3 = At(0, 1) * At(1, 2) - At(1, 1) * At(0, 2);
        s4 = At(0, 1) * At(1, 3) - At(1, 1) * At(0, 3);
        s5 = At(0, 2) * At(1, 3) - At(1, 2) * At(0, 3);
        c5 = At(2, 2) * At(3, 3) - At(3, 2) * At(2, 3);
        c4 = At(2, 1) * At(3, 3) - At(3, 1) * At(2, 3);
        c3 = At(2, 1) * At(3, 2) - At(3, 1) * At(2, 2);
        c2 = At(2, 0) * At(3, 3) - At(3, 0) * At(2, 3);
        c1 = At(2, 0) * At(3, 2) - At(3, 0) * At(2, 2);
        c0 = At(2, 0) * At(3, 1) - At(3, 0) * At(2, 1);
    }

    double At(int row, int col) const { return a[col * 4 + row]; }
    // Laplace expansion over row pairs: each top minor meets the bottom minor of the two other
    // columns, so s0 (columns 0, 1) goes with c5 (columns 2, 3). For Scale({2, 3, 4}) only s0 * c5
    // = 6 * 4 = 24 remains.
    double Determinant() const {
        return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    }
};

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns equals multiplying by a scale matrix on the right, without a full
        // product. Scaling rows instead would apply the scale after the rotation.
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    // Written into column 3, which the loop leaves alone, so the position is not scaled.
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 result = Identity();
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold for unit quaternions only; another length would mix scale and skew
    // into the result. A quarter turn about z has zz = wz = 0.5, giving (0, 0) = 0 and (1, 0) = 1,
    // so the x axis turns onto y.
    q = q.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result = Identity();
    result(0, 0) = 1 - 2 * (yy + zz);
    result(0, 1) = 2 * (xy - wz);
    result(0, 2) = 2 * (xz + wy);
    result(1, 0) = 2 * (xy + wz);
    result(1, 1) = 1 - 2 * (xx + zz);
    result(1, 2) = 2 * (yz - wx);
    result(2, 0) = 2 * (xz - wy);
    result(2, 1) = 2 * (yz + wx);
    result(2, 2) = 1 - 2 * (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 result = Identity();
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float focal = 1.0f / std::tan(fovDegrees * Mathf::DEG2RAD * 0.5f);
    // Starts from zeros, not Identity, because (3, 3) must stay 0. With -1 in (3, 2), clip w
    // becomes -z, the eye depth that the later divide uses.
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // With near 1 and far 3 the two depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z =
    // -3 gives 3 / 3 = 1. The planes must differ.
    result(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    result(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    Matrix4x4 result = Identity();
    // Each axis gets a scale and an offset, so opposite bounds must differ. With left 0 and right
    // 800, x = 800 gives 800 * 0.0025 - 1 = 1. The bottom row stays that of Identity, so w remains
    // 1.
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (farPlane - nearPlane);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from equals to, LookRotation receives a zero vector and returns Identity, leaving an
    // unrotated pose at from.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Vector4 Matrix4x4::GetColumn(int col) const {
    assert(col >= 0 && col < 4);
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

void Matrix4x4::SetColumn(int col, Vector4 column) {
    assert(col >= 0 && col < 4);
    for (int row = 0; row < 4; ++row) m[col * 4 + row] = column[row];
}

Vector4 Matrix4x4::GetRow(int row) const {
    assert(row >= 0 && row < 4);
    // A row is spread through the array in steps of four: row 1 is m[1], m[5], m[9], m[13].
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetRow(int row, Vector4 values) {
    assert(row >= 0 && row < 4);
    for (int col = 0; col < 4; ++col) m[col * 4 + row] = values[col];
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors n(m);
    const double determinant = n.Determinant();
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted and may
    // give huge entries. Infinite or NaN entries can make the determinant non-finite, and that
    // also ends in Zero().
    if (determinant == 0.0 || !std::isfinite(determinant)) return Zero();
    const double inv = 1.0 / determinant;
    auto at = [&n](int row, int col) { return n.At(row, col); };

    double r[4][4];  // r[row][col]: the adjugate, scaled.
    // Each entry is a signed 3x3 cofactor, already transposed, over the determinant. Result
    // columns 0 and 1 combine source rows 1 and 0 with the c minors; columns 2 and 3 combine rows
    // 3 and 2 with the s minors. For Scale({2, 4, 5}), r[0][0] is 4 * 5 / 40 = 0.5.
    r[0][0] = (at(1, 1) * n.c5 - at(1, 2) * n.c4 + at(1, 3) * n.c3) * inv;
    r[0][1] = (-at(0, 1) * n.c5 + at(0, 2) * n.c4 - at(0, 3) * n.c3) * inv;
    r[0][2] = (at(3, 1) * n.s5 - at(3, 2) * n.s4 + at(3, 3) * n.s3) * inv;
    r[0][3] = (-at(2, 1) * n.s5 + at(2, 2) * n.s4 - at(2, 3) * n.s3) * inv;
    r[1][0] = (-at(1, 0) * n.c5 + at(1, 2) * n.c2 - at(1, 3) * n.c1) * inv;
    r[1][1] = (at(0, 0) * n.c5 - at(0, 2) * n.c2 + at(0, 3) * n.c1) * inv;
    r[1][2] = (-at(3, 0) * n.s5 + at(3, 2) * n.s2 - at(3, 3) * n.s1) * inv;
    r[1][3] = (at(2, 0) * n.s5 - at(2, 2) * n.s2 + at(2, 3) * n.s1) * inv;
    r[2][0] = (at(1, 0) * n.c4 - at(1, 1) * n.c2 + at(1, 3) * n.c0) * inv;
    r[2][1] = (-at(0, 0) * n.c4 + at(0, 1) * n.c2 - at(0, 3) * n.c0) * inv;
    r[2][2] = (at(3, 0) * n.s4 - at(3, 1) * n.s2 + at(3, 3) * n.s0) * inv;
    r[2][3] = (-at(2, 0) * n.s4 + at(2, 1) * n.s2 - at(2, 3) * n.s0) * inv;
    r[3][0] = (-at(1, 0) * n.c3 + at(1, 1) * n.c1 - at(1, 2) * n.c0) * inv;
    r[3][1] = (at(0, 0) * n.c3 - at(0, 1) * n.c1 + at(0, 2) * n.c0) * inv;
    r[3][2] = (-at(3, 0) * n.s3 + at(3, 1) * n.s1 - at(3, 2) * n.s0) * inv;
    r[3][3] = (at(2, 0) * n.s3 - at(2, 1) * n.s1 + at(2, 2) * n.s0) * inv;

    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) result(row, col) = float(r[row][col]);
    }
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    // A separate result is needed: swapping in place with this loop would overwrite entries before
    // they were read.
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) result(col, row) = (*this)(row, col);
    }
    return result;
}

float Matrix4x4::Determinant() const { return float(Minors(m).Determinant()); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4{point.x, point.y, point.z, 1.0f};
    // Guards the divide; a point on the camera plane of a Perspective matrix has w = 0.
    if (result.w == 0.0f) return result.Xyz();
    return result.Xyz() / result.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    const Matrix4x4& a = *this;
    // Matches MultiplyPoint when the bottom row is 0, 0, 0, 1, and saves the divide. A perspective
    // matrix needs MultiplyPoint.
    return {a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
            a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
            a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 direction) const {
    const Matrix4x4& a = *this;
    // Scale still applies, so a unit direction may come back with another length. Surface normals
    // under uneven scale need the inverse transpose instead.
    return {a(0, 0) * direction.x + a(0, 1) * direction.y + a(0, 2) * direction.z,
            a(1, 0) * direction.x + a(1, 1) * direction.y + a(1, 2) * direction.z,
            a(2, 0) * direction.x + a(2, 1) * direction.y + a(2, 2) * direction.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 result;
    for (int row = 0; row < 4; ++row) {
        result[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z +
                      (*this)(row, 3) * v.w;
    }
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            // Row of a times column of b, so order matters: moving by 1 after scaling by 2 takes x
            // = 1 to 3, while the reverse product gives 4.
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            result(row, col) = sum;
        }
    }
    return result;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // Compares as floats, not bytes: 0 equals -0, and a matrix holding NaN differs from
        // itself.
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

}  // namespace ballpoint
