/*
 * Pins the text that the math types write to a stream, since failed assertions show it. Print
 * sends a value through operator<< on a fresh stream, so every form starts from default
 * formatting.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/MathPrint.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace ballpoint {
namespace {

template <class T>
std::string Print(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST(MathPrint, ReadableForms) {
    EXPECT_EQ(Print(Vector2{1, -0.5f}), "(1, -0.5)");
    EXPECT_EQ(Print(Vector3{1, 2, 3}), "(1, 2, 3)");
    EXPECT_EQ(Print(Vector4{1, 2, 3, 4}), "(1, 2, 3, 4)");
    EXPECT_EQ(Print(Quaternion::Identity()), "(0, 0, 0, 1)");
    EXPECT_EQ(Print(Color::Red()), "RGBA(1, 0, 0, 1)");
    EXPECT_EQ(Print(Bounds{{1, 1, 1}, {0.5f, 0.5f, 0.5f}}), "Bounds(center (1, 1, 1), extents (0.5, 0.5, 0.5))");
    // The direction goes in as (0, 2, 0) and comes out with unit length.
    EXPECT_EQ(Print(Ray({0, 0, 0}, {0, 2, 0})), "Ray(origin (0, 0, 0), direction (0, 1, 0))");
    EXPECT_EQ(Print(Matrix4x4::Identity()), "[(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1)]");
}

TEST(MathPrint, ShowsValuesThatDifferInTheLastBitAndKeepsStreamState) {
    // Failure messages must not print two unequal vectors identically.
    EXPECT_NE(Print(Vector3{1, 1, 1}), Print(Vector3{1, 1, 1.0000001f}));
    std::ostringstream out;
    out.precision(3);
    // The vector takes nine digits despite precision 3, while the plain number after it must still
    // get three and print as 3.14.
    out << Vector3{0.1f, 0, 0} << ' ' << 3.14159;
    EXPECT_EQ(out.str(), "(0.100000001, 0, 0) 3.14");
}

}  // namespace
}  // namespace ballpoint
