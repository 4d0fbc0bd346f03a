// Writes the game's generated meshes into a folder (content/meshes in the repository):
//   ballpoint_meshgen OUTPUT_FOLDER
// controller.obj: a hand controller (grip, face plate and tracking ring) held with the grip along
// -y and the ring over the knuckles, about 13 cm tall, its origin where the hand holds it.
// pen.obj: the drawing hint's pen, 14 cm along +z with its tip at the origin.
// wrist.obj: the wrist of a controller hand model, in the model's own frame (palm down, fingers
// along +z, the palm's heel at z = -0.0275): a flattened stub reaching 4 cm back from the heel.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjMeshWriter.h"
#include "engine/render/PrimitiveMesh.h"

namespace {

using namespace ballpoint;

// Appends a copy of `part` moved by `pose` (normals turned with it).
void Append(Mesh& mesh, const Mesh& part, const Matrix4x4& pose) {
    std::vector<Vector3> vertices = mesh.Vertices();
    std::vector<Vector3> normals = mesh.Normals();
    std::vector<Vector2> uvs = mesh.Uvs();
    std::vector<std::uint32_t> triangles = mesh.Triangles();
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Matrix4x4 normalPose = pose.Inverse().Transpose();
    for (std::size_t i = 0; i < part.VertexCount(); ++i) {
        vertices.push_back(pose.MultiplyPoint3x4(part.Vertices()[i]));
        normals.push_back(normalPose.MultiplyVector(part.Normals()[i]).Normalized());
        uvs.push_back(part.Uvs()[i]);
    }
    for (std::uint32_t index : part.Triangles()) triangles.push_back(first + index);
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUvs(std::move(uvs));
    mesh.SetTriangles(std::move(triangles));
}

// A ring of `count` small cylinders approximating a torus in the xz plane.
void AppendRing(Mesh& mesh, Vector3 center, float radius, float thickness, int count) {
    const auto cylinder = PrimitiveMesh::Get(PrimitiveType::Cylinder);
    const float segment = 2.0f * radius * std::sin(3.14159265f / static_cast<float>(count)) * 1.15f;
    for (int i = 0; i < count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const Quaternion around = Quaternion::Euler(0, angle, 0);
        const Vector3 position = center + around * Vector3{radius, 0, 0};
        const Quaternion lying = around * Quaternion::Euler(90, 0, 0);
        Append(mesh, *cylinder, Matrix4x4::TRS(position, lying, {thickness, segment * 0.5f, thickness}));
    }
}

Mesh Controller() {
    Mesh mesh("controller");
    const auto cylinder = PrimitiveMesh::Get(PrimitiveType::Cylinder);
    const auto sphere = PrimitiveMesh::Get(PrimitiveType::Sphere);
    // The grip, tilted forward as it sits in a closed hand.
    Append(mesh, *cylinder, Matrix4x4::TRS({0, -0.04f, -0.01f}, Quaternion::Euler(-20, 0, 0), {0.036f, 0.05f, 0.04f}));
    Append(mesh, *sphere, Matrix4x4::TRS({0, -0.087f, -0.027f}, Quaternion::Identity(), {0.036f, 0.02f, 0.04f}));
    // The face plate with the buttons, and the ring above it.
    Append(mesh, *cylinder, Matrix4x4::TRS({0, 0.012f, 0.004f}, Quaternion::Euler(-20, 0, 0), {0.05f, 0.008f, 0.05f}));
    AppendRing(mesh, {0, 0.03f, 0.02f}, 0.045f, 0.012f, 24);
    return mesh;
}

Mesh Pen() {
    Mesh mesh("pen");
    const auto cylinder = PrimitiveMesh::Get(PrimitiveType::Cylinder);
    const auto capsule = PrimitiveMesh::Get(PrimitiveType::Capsule);
    const Quaternion alongZ = Quaternion::Euler(90, 0, 0);
    Append(mesh, *capsule, Matrix4x4::TRS({0, 0, 0.08f}, alongZ, {0.012f, 0.06f, 0.012f}));
    Append(mesh, *cylinder, Matrix4x4::TRS({0, 0, 0.012f}, alongZ, {0.006f, 0.012f, 0.006f}));
    return mesh;
}

Mesh Wrist() {
    Mesh mesh("wrist");
    const auto capsule = PrimitiveMesh::Get(PrimitiveType::Capsule);
    Append(mesh, *capsule, Matrix4x4::TRS({0, -0.001f, -0.038f}, Quaternion::Euler(90, 0, 0), {0.056f, 0.032f, 0.03f}));
    return mesh;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ballpoint_meshgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failures = 0;
    for (const Mesh& mesh : {Controller(), Pen(), Wrist()}) {
        const auto path = folder / (mesh.Name() + ".obj");
        if (auto saved = ObjMeshWriter::Save(mesh, path); !saved) {
            std::cerr << saved.ErrorMessage() << "\n";
            ++failures;
            continue;
        }
        std::cout << path.string() << "  " << mesh.TriangleCount() << " triangles\n";
    }
    return failures == 0 ? 0 : 1;
}
