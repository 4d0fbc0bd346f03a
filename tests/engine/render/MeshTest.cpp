/*
 * Mesh data is checked from three sources: built-in shapes, OBJ text and hand-set vertices. The
 * common thread is orientation: the engine is left-handed with clockwise front faces, so a
 * triangle's cross product must point out of its visible side. OBJ text is right-handed, so the
 * reader converts on the way in and the writer has to undo that on the way out. Failures travel
 * back as a Result whose message names the source and, where one applies, the line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/math/MathPrint.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjMeshReader.h"
#include "engine/render/ObjMeshWriter.h"
#include "engine/render/PrimitiveMesh.h"

namespace ballpoint {
namespace {

// Expected bounds of one shape. Set closed only for solids centred on the origin, because the
// outward check measures direction from there.
struct PrimitiveRow {
    PrimitiveType type;
    Vector3 min;
    Vector3 max;
    bool closed;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveRow> {};

TEST_P(PrimitiveMeshTest, HasItsSizeAndFacesOutwards) {
    const PrimitiveRow& row = GetParam();
    const auto mesh = PrimitiveMesh::Get(row.type);
    EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().Min(), row.min, 1e-5f)) << mesh->LocalBounds().Min();
    EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().Max(), row.max, 1e-5f)) << mesh->LocalBounds().Max();
    // Normals and UVs are indexed by the same triangle indices as the vertices, so their counts
    // must match before the loop below indexes into the normals.
    ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
    ASSERT_EQ(mesh->Uvs().size(), mesh->VertexCount());
    ASSERT_GT(mesh->TriangleCount(), 0u);

    // Clockwise seen from outside: the winding's normal agrees with the stored normals, and on
    // closed shapes points away from the centre.
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges points to the side from which the winding looks clockwise
        // in this left-handed frame. Its length is twice the triangle's area.
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A triangle with almost no area has no dependable direction, so its sign would be
        // rounding noise.
        if (face.SqrMagnitude() < 1e-12f) continue;  // pole slivers
        // The sum of the three corner normals is enough, since only the sign of the dot product
        // matters.
        const Vector3 stored = mesh->Normals()[t[i]] + mesh->Normals()[t[i + 1]] + mesh->Normals()[t[i + 2]];
        ASSERT_GT(Vector3::Dot(face, stored), 0.0f) << "triangle " << i / 3;
        // For a solid around the origin the centroid itself serves as the outward direction. The
        // quad and the plane lie in planes through the origin, where this dot product would be 0
        // and the check would fail.
        if (row.closed) {
            const Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            ASSERT_GT(Vector3::Dot(face, centroid), 0.0f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(PrimitiveRow{PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveRow{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveRow{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveRow{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveRow{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
                      PrimitiveRow{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false}),
    [](const auto& rowInfo) { return std::string(PrimitiveMesh::Name(rowInfo.param.type)); });

TEST(PrimitiveMeshSharingTest, GetSharesCreateCopies) {
    EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::Capsule), PrimitiveMesh::Get(PrimitiveType::Capsule));
    const auto copy = PrimitiveMesh::Create(PrimitiveType::Capsule);
    EXPECT_NE(copy, PrimitiveMesh::Get(PrimitiveType::Capsule));
    // Ids differ as well as addresses, so anything keyed by mesh id keeps the copy apart from the
    // shared shape.
    EXPECT_NE(copy->Id(), PrimitiveMesh::Get(PrimitiveType::Capsule)->Id());
    EXPECT_EQ(copy->VertexCount(), PrimitiveMesh::Get(PrimitiveType::Capsule)->VertexCount());

    // FromName reports success through its return value and writes the type through this argument,
    // so the value is read only after the call is known to have succeeded.
    PrimitiveType type;
    ASSERT_TRUE(PrimitiveMesh::FromName("Cylinder", type));
    EXPECT_EQ(type, PrimitiveType::Cylinder);
    EXPECT_FALSE(PrimitiveMesh::FromName("Teapot", type));
}

TEST(PrimitiveMeshSharingTest, QuadFacesACameraBehindIt) {
    const auto quad = PrimitiveMesh::Get(PrimitiveType::Quad);
    for (const Vector3& normal : quad->Normals()) EXPECT_EQ(normal, Vector3::Back());
}

// Parses OBJ text from memory. The fixed name "test.obj" is what the expected error messages below
// begin with.
Result<std::shared_ptr<Mesh>> ReadObj(const std::string& text) {
    std::istringstream input(text);
    return ObjMeshReader::Read(input, "test.obj");
}

TEST(ObjMeshReaderTest, ConvertsToTheLeftHandedFrame) {
    // A right-handed triangle facing +z (towards its viewer) ends up facing -z, still towards the
    // same viewer, whose z has been flipped.
    auto mesh = ReadObj("v 0 0 0.5\nv 1 0 0.5\nv 0 1 0.5\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n");
    ASSERT_TRUE(mesh.Ok()) << mesh.ErrorMessage();
    const Mesh& m = *mesh.Value();
    ASSERT_EQ(m.VertexCount(), 3u);
    EXPECT_EQ(m.Vertices()[0], (Vector3{0, 0, -0.5f}));
    EXPECT_EQ(m.Normals()[0], Vector3::Back());
    EXPECT_EQ(m.Uvs()[1], (Vector2{1, 0}));
    const auto& t = m.Triangles();
    // Negating z alone would leave the corner order giving (1,0,0) x (0,1,0) = +z, facing away
    // from the flipped normal. The reader therefore has to reverse the winding as well.
    const Vector3 face = Vector3::Cross(m.Vertices()[t[1]] - m.Vertices()[t[0]], m.Vertices()[t[2]] - m.Vertices()[t[0]]);
    EXPECT_LT(face.z, 0.0f) << "clockwise front towards -z";
}

TEST(ObjMeshReaderTest, FansPolygonsSharesCornersAndCountsFromTheEnd) {
    // Negative indices count back from the latest vertex, so -4 is the first of the four. The quad
    // fans into 2 triangles and the last face adds 1, giving 9 corners that share 4 vertices. The
    // comment and the object line add no geometry.
    auto mesh = ReadObj("# a square\no square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4 -3 -2 -1\nf 1 2 3\n");
    ASSERT_TRUE(mesh.Ok()) << mesh.ErrorMessage();
    EXPECT_EQ(mesh.Value()->TriangleCount(), 3u);
    EXPECT_EQ(mesh.Value()->VertexCount(), 4u) << "identical corners are one vertex";
    EXPECT_EQ(mesh.Value()->Normals().size(), 4u) << "computed when the file has none";
    EXPECT_TRUE(mesh.Value()->Uvs().empty());
}

// One malformed text and the whole message expected for it, compared exactly, so rewording an
// error in the reader means changing these rows.
struct BadObjRow {
    const char* name;
    const char* text;
    const char* message;
};

class BadObjTest : public ::testing::TestWithParam<BadObjRow> {};

TEST_P(BadObjTest, FailsNamingTheLine) {
    auto mesh = ReadObj(GetParam().text);
    ASSERT_FALSE(mesh.Ok());
    EXPECT_EQ(mesh.ErrorMessage(), GetParam().message);
}

// Line numbers count from 1. In IndexOutOfRange corner 1 exists, so corner 2 is the first to be
// reported. NoFaces carries no line number, because the fault is only known once the whole text
// has been read.
INSTANTIATE_TEST_SUITE_P(
    Files, BadObjTest,
    ::testing::Values(BadObjRow{"BadNumber", "v 0 0 0\nv 1 x 0\n", "test.obj:2: expected 3 numbers after 'v'"},
                      BadObjRow{"IndexOutOfRange", "v 0 0 0\nf 1 2 3\n", "test.obj:2: face corner '2' refers to nothing"},
                      BadObjRow{"TwoCorners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "test.obj:3: a face needs at least three corners"},
                      BadObjRow{"NoFaces", "v 0 0 0\n", "test.obj: no faces"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(ObjMeshReaderTest, MissingFileIsNamed) {
    auto mesh = ObjMeshReader::Load("/nonexistent/hand.obj");
    ASSERT_FALSE(mesh.Ok());
    EXPECT_EQ(mesh.ErrorMessage(), "Cannot open mesh file '/nonexistent/hand.obj'");
}

TEST(ObjMeshWriterTest, WhatIsWrittenReadsBackTheSame) {
    const auto sphere = PrimitiveMesh::Get(PrimitiveType::Sphere);
    // The same stream is written and then read, which works because a stringstream keeps separate
    // write and read positions.
    std::stringstream file;
    ObjMeshWriter::Write(*sphere, file);
    auto read = ObjMeshReader::Read(file, "sphere.obj");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    const Mesh& copy = *read.Value();
    ASSERT_EQ(copy.VertexCount(), sphere->VertexCount());
    ASSERT_EQ(copy.TriangleCount(), sphere->TriangleCount());
    // Vertices may come back in another order; every triangle corner must not.
    for (std::size_t i = 0; i < copy.Triangles().size(); ++i) {
        // Each mesh is looked up through its own index for the same corner. The reader numbers
        // vertices as it meets them, so comparing a with b directly would be wrong.
        const std::uint32_t a = copy.Triangles()[i], b = sphere->Triangles()[i];
        ASSERT_TRUE(Vector3::Approximately(copy.Vertices()[a], sphere->Vertices()[b], 1e-5f)) << i;
        ASSERT_TRUE(Vector3::Approximately(copy.Normals()[a], sphere->Normals()[b], 1e-5f)) << i;
        ASSERT_TRUE(Vector2::Approximately(copy.Uvs()[a], sphere->Uvs()[b], 1e-5f)) << i;
    }
}

TEST(ContentMeshTest, GameMeshesLoad) {
    // BALLPOINT_SOURCE_DIR locates the content folder; when it is unset, the test has to run from
    // the source root. A missing folder makes directory_iterator throw, which fails the test.
    const char* root = std::getenv("BALLPOINT_SOURCE_DIR");
    const auto folder = std::filesystem::path(root ? root : ".") / "content" / "meshes";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".obj") continue;
        ++count;
        auto mesh = ObjMeshReader::Load(entry.path());
        ASSERT_TRUE(mesh.Ok()) << mesh.ErrorMessage();
        EXPECT_GT(mesh.Value()->TriangleCount(), 100u) << entry.path();
        EXPECT_LT(mesh.Value()->LocalBounds().Size().Magnitude(), 0.5f) << "hand-held sizes, in metres";
    }
    // Without this count, a folder holding no .obj files would pass with nothing checked.
    EXPECT_GE(count, 2);
}

TEST(MeshTest, RecalculateNormalsFollowsTheWinding) {
    Mesh mesh;
    // Top, lower right, lower left is clockwise seen from -z. The edges (1,-2,0) and (-1,-2,0)
    // have the cross product (0,0,-4), which normalises to Back.
    mesh.SetVertices({{0, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    for (const Vector3& normal : mesh.Normals()) EXPECT_TRUE(Vector3::Approximately(normal, Vector3::Back()));
    // The version is read after the normals are computed, so the increase measured here comes from
    // MarkChanged alone.
    const auto version = mesh.Version();
    mesh.MarkChanged();
    EXPECT_GT(mesh.Version(), version);
}

}  // namespace
}  // namespace ballpoint
