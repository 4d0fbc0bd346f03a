/*
 * Checks axis-aligned boxes and rays, mostly against one box spanning 0 to 2 on each axis. Tables
 * of named rows cover containment, overlap and ray entry, while the plain tests cover
 * construction, growth and closest points. Boundaries count as inside throughout: touching faces,
 * edges and corners intersect, and a ray along an edge hits. Many comparisons are exact because
 * their values can be held in a float without rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using mathtest::Near;

// The unit box from (0, 0, 0) to (2, 2, 2).
const Bounds BOX{{1, 1, 1}, {1, 1, 1}};

// BOX is given as centre and half-size, so Size() is twice the extents: 1 becomes 2.
TEST(Bounds, CornersAndSize) {
    EXPECT_EQ(BOX.Min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(BOX.Max(), (Vector3{2, 2, 2}));
    EXPECT_EQ(BOX.Size(), (Vector3{2, 2, 2}));
    // The centre is the midpoint and the extents half the difference: on z, 2 and 8 give centre 5
    // and extent 3.
    const Bounds fromCorners = Bounds::FromMinMax({-1, 0, 2}, {3, 1, 8});
    EXPECT_EQ(fromCorners.center, (Vector3{1, 0.5f, 5}));
    EXPECT_EQ(fromCorners.extents, (Vector3{2, 0.5f, 3}));
    Bounds set;
    set.SetMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(set, BOX);
}

// The leading string of a row initialises the NamedRow base. Names become part of the test name,
// so they must be unique within a table and made of letters and digits.
struct ContainsRow : mathtest::NamedRow {
    Vector3 point;
    bool inside;
};

class BoundsContains : public ::testing::TestWithParam<ContainsRow> {};

TEST_P(BoundsContains, IsInclusive) {
    EXPECT_EQ(BOX.Contains(GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundsContains,
                         ::testing::Values(ContainsRow{"Centre", {1, 1, 1}, true},
                                           ContainsRow{"OnFace", {2, 1, 1}, true},
                                           ContainsRow{"OnCorner", {0, 0, 0}, true},
                                           ContainsRow{"JustOutside", {2.0001f, 1, 1}, false},
                                           ContainsRow{"BelowOnOneAxis", {1, -0.0001f, 1}, false},
                                           ContainsRow{"FarAway", {10, 10, 10}, false}),
                         RowName{});

struct IntersectsRow : mathtest::NamedRow {
    Bounds other;
    bool intersects;
};

class BoundsIntersects : public ::testing::TestWithParam<IntersectsRow> {};

TEST_P(BoundsIntersects, CountsTouchingAsIntersecting) {
    const IntersectsRow& row = GetParam();
    EXPECT_EQ(BOX.Intersects(row.other), row.intersects);
    // Asked from both sides, since the answer may not depend on which box is the receiver.
    EXPECT_EQ(row.other.Intersects(BOX), row.intersects);
}

// A gap on one axis is enough to separate boxes: OverlapTwoAxesOnly matches on x and y but starts
// at z = 3, past 2. The Point row has zero extents and still touches the corner.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundsIntersects,
    ::testing::Values(IntersectsRow{"Overlapping", Bounds::FromMinMax({1, 1, 1}, {3, 3, 3}), true},
                      IntersectsRow{"TouchingFace", Bounds::FromMinMax({2, 0, 0}, {4, 2, 2}), true},
                      IntersectsRow{"TouchingEdge", Bounds::FromMinMax({2, 2, 0}, {3, 3, 2}), true},
                      IntersectsRow{"TouchingCorner", Bounds::FromMinMax({2, 2, 2}, {3, 3, 3}), true},
                      IntersectsRow{"Inside", Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true},
                      IntersectsRow{"Enclosing", Bounds::FromMinMax({-5, -5, -5}, {5, 5, 5}), true},
                      IntersectsRow{"GapOnOneAxis", Bounds::FromMinMax({2.001f, 0, 0}, {3, 2, 2}), false},
                      IntersectsRow{"OverlapTwoAxesOnly", Bounds::FromMinMax({0, 0, 3}, {2, 2, 4}), false},
                      IntersectsRow{"Point", Bounds{{2, 2, 2}, {0, 0, 0}}, true}),
    RowName{});

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds grown = BOX;
    // Each axis grows by itself and only outwards: x raises the maximum to 3, y lowers the minimum
    // to -1, z is already covered.
    grown.Encapsulate(Vector3{3, -1, 1});
    EXPECT_EQ(grown.Min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(grown.Max(), (Vector3{3, 2, 2}));
    grown.Encapsulate(Vector3{1, 1, 1});  // already inside
    EXPECT_EQ(grown.Min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(grown.Max(), (Vector3{3, 2, 2}));

    Bounds merged = BOX;
    // The added box is flat on z, from 1 to 1, and so leaves that axis unchanged.
    merged.Encapsulate(Bounds::FromMinMax({-2, 1, 1}, {0, 5, 1}));
    EXPECT_EQ(merged.Min(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(merged.Max(), (Vector3{2, 5, 2}));

    // Growing a zero box from a point gives the box around both points.
    Bounds fromPoint{{1, 1, 1}, {0, 0, 0}};
    fromPoint.Encapsulate(Vector3{3, 1, -1});
    EXPECT_EQ(fromPoint, Bounds::FromMinMax({1, 1, -1}, {3, 1, 1}));

    Bounds expanded = BOX;
    // The amount is added to the full size, not to each side: 2 becomes 3, and each face moves out
    // by 0.5.
    expanded.Expand(1.0f);
    EXPECT_EQ(expanded.Size(), (Vector3{3, 3, 3}));
    EXPECT_EQ(expanded.center, BOX.center);
}

TEST(Bounds, ClosestPointAndDistance) {
    EXPECT_EQ(BOX.ClosestPoint({1, 1, 1}), (Vector3{1, 1, 1}));
    // Each coordinate is clamped to the box: 5 to 2, 1 stays, -3 to 0. The offsets 3, 0 and 3 give
    // the squared distance 9 + 0 + 9 = 18.
    EXPECT_EQ(BOX.ClosestPoint({5, 1, -3}), (Vector3{2, 1, 0}));
    EXPECT_EQ(BOX.SqrDistance({5, 1, -3}), 18.0f);
    // A point inside is its own closest point, so the distance is 0 and not the way to the nearest
    // face.
    EXPECT_EQ(BOX.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
}

TEST(Ray, NormalisesItsDirection) {
    // With the direction brought to length 1, GetPoint takes a real distance: 2 along z from z = 3
    // gives 5, whatever length was passed in.
    const Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vector3::Forward());
    EXPECT_EQ(ray.GetPoint(2), (Vector3{1, 2, 5}));
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {1, 1, 0}).GetPoint(1.41421356f), {1, 1, 0}));
    EXPECT_EQ(Ray().direction, Vector3::Forward());
    // A zero direction can't be normalised and has to stay zero rather than turn into NaN.
    EXPECT_EQ(Ray({0, 0, 0}, Vector3::Zero()).direction, Vector3::Zero());
}

struct RayRow : mathtest::NamedRow {
    Vector3 origin, direction;
    bool hit;
    float distance;
};

class BoundsIntersectRay : public ::testing::TestWithParam<RayRow> {};

TEST_P(BoundsIntersectRay, ReportsEntryDistance) {
    const RayRow& row = GetParam();
    // A value no row expects, so that any write on a miss shows up, even a write of 0.
    float distance = -123.0f;
    EXPECT_EQ(BOX.IntersectRay(Ray(row.origin, row.direction), distance), row.hit);
    if (row.hit) {
        EXPECT_NEAR(distance, row.distance, 1e-5f);
    } else {
        EXPECT_EQ(distance, -123.0f);  // untouched on a miss
    }
}

// FromTheOtherSide passes a direction of length 2 yet expects 4, the true distance from z = 6 to
// the face at 2. A start inside or on a face gives 0, even when the ray points outwards.
// GrazesAnEdge has no x or y movement and lies exactly on two slab limits, where a division by the
// direction would be 0 / 0. DiagonalMiss starts above the box at y = 3 and keeps rising.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundsIntersectRay,
    ::testing::Values(RayRow{"StraightIn", {1, 1, -3}, {0, 0, 1}, true, 3},
                      RayRow{"FromTheOtherSide", {1, 1, 6}, {0, 0, -2}, true, 4},
                      RayRow{"StartsInside", {1, 1, 1}, {0, 1, 0}, true, 0},
                      RayRow{"StartsOnFace", {0, 1, 1}, {-1, 0, 0}, true, 0},
                      RayRow{"PointsAway", {1, 1, -3}, {0, 0, -1}, false, 0},
                      RayRow{"PassesBeside", {3, 1, -3}, {0, 0, 1}, false, 0},
                      RayRow{"ParallelInsideSlab", {1.5f, 0.5f, -1}, {0, 0, 1}, true, 1},
                      RayRow{"GrazesAnEdge", {2, 2, -1}, {0, 0, 1}, true, 1},
                      RayRow{"ThroughACorner", {-1, -1, -1}, {1, 1, 1}, true, 1.7320508f},
                      RayRow{"DiagonalMiss", {-1, 3, 1}, {1, 0.1f, 0}, false, 0},
                      RayRow{"Diagonal", {-1, 0, 1}, {1, 1, 0}, true, 1.41421356f}),
    RowName{});

}  // namespace
}  // namespace ballpoint
