/*
 * These tests turn point lists into camera-facing ribbon geometry and check the vertices,
 * triangles and colours that come out. The fixture spawns one line in a fresh world for each test.
 * A test sets points and public fields first and then calls BuildMesh with a camera position,
 * because the mesh reflects the line as it stood at that call.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

class LineRendererTest : public ::testing::Test {
protected:
    TestWorld world;
    // Members are initialised in declaration order, so world has to stay declared above this
    // reference, whose initialiser uses it.
    LineRenderer& line = world.SpawnWith<LineRenderer>("Line");
    Mesh mesh;
};

TEST_F(LineRendererTest, RibbonWidthAndColourRunFromStartToEnd) {
    line.SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 0};
    line.BuildMesh(mesh, {1, 0, -5});

    ASSERT_EQ(mesh.VertexCount(), 6u);
    EXPECT_EQ(mesh.TriangleCount(), 4u);
    const auto& v = mesh.Vertices();
    EXPECT_NEAR(Vector3::Distance(v[0], v[1]), 0.2f, 1e-5f);
    // Interpolation goes by distance, not by point index: the middle point lies 1 along a length
    // of 3, so the width is 0.2 + 0.4 / 3, about 0.333. Going by index would give 0.4.
    EXPECT_NEAR(Vector3::Distance(v[2], v[3]), 0.2f + 0.4f / 3, 1e-5f) << "a third of the way along";
    EXPECT_NEAR(Vector3::Distance(v[4], v[5]), 0.6f, 1e-5f);
    EXPECT_TRUE(Color::Approximately(mesh.Colors()[2], {2.0f / 3, 0, 1.0f / 3, 2.0f / 3}));
    EXPECT_EQ(mesh.Colors()[5], (Color{0, 0, 1, 0}));
    // Turned to the camera: the ribbon spreads across y, not towards the viewer.
    EXPECT_NEAR(v[0].z, 0.0f, 1e-5f);
}

TEST_F(LineRendererTest, CapsAddTheirVertices) {
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.numCapVertices = 5;
    line.BuildMesh(mesh, {0, 0, -5});
    // Two points give 4 ribbon vertices, and each of the two caps adds 1 + 5, making 16 in total.
    EXPECT_EQ(mesh.VertexCount(), 4u + 2 * (1 + 5));
    EXPECT_EQ(mesh.TriangleCount(), 2u + 2 * 6);
    float lowest = 0;
    for (const Vector3& vertex : mesh.Vertices()) lowest = std::min(lowest, vertex.x);
    EXPECT_NEAR(lowest, -0.05f, 1e-3f) << "the start cap reaches half a width past the start";
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransform) {
    line.GetTransform().SetPosition({0, 5, 0});
    line.useWorldSpace = false;
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.BuildMesh(mesh, {0, 5, -5});
    // The first vertex sits half a width off the centre line, hence a tolerance just above 0.05.
    EXPECT_NEAR(mesh.Vertices()[0].y, 5.0f, 0.06f);
    EXPECT_NEAR(line.WorldBounds().center.y, 5.0f, 1e-5f);
}

TEST_F(LineRendererTest, FewerThanTwoPointsDrawNothing) {
    line.SetPositionCount(1);
    line.BuildMesh(mesh, {0, 0, -5});
    EXPECT_EQ(mesh.VertexCount(), 0u);
}

TEST_F(LineRendererTest, PositionsByIndexAndDefaultMaterial) {
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 3});
    // Index 7 is outside the three points: the write is dropped without growing the list, and
    // reading it back gives zero.
    line.SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(2), (Vector3{1, 2, 3}));
    EXPECT_EQ(line.GetPosition(7), Vector3::Zero());
    EXPECT_EQ(line.SharedMaterial()->Shader(), ShaderKind::UnlitTransparent);
}

}  // namespace
}  // namespace ballpoint
