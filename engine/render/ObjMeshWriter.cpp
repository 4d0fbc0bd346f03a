/*
 * Turns a mesh into OBJ text: a comment line with its counts, the vertex lists, then a face line
 * per triangle. Save opens the file and passes the stream to Write. Write returns no result, so a
 * failure shows only in the state of the stream.
 */
#include "engine/render/ObjMeshWriter.h"

#include <fstream>

#include "engine/render/Mesh.h"

namespace ballpoint {

void ObjMeshWriter::Write(const Mesh& mesh, std::ostream& output) {
    output << "# " << mesh.Name() << ": " << mesh.VertexCount() << " vertices, " << mesh.TriangleCount() << " triangles\n";
    output.precision(6);
    for (const Vector3& v : mesh.Vertices()) output << "v " << v.x << ' ' << v.y << ' ' << -v.z << '\n';
    for (const Vector2& uv : mesh.Uvs()) output << "vt " << uv.x << ' ' << uv.y << '\n';
    for (const Vector3& n : mesh.Normals()) output << "vn " << n.x << ' ' << n.y << ' ' << -n.z << '\n';
    // A face uses one index for all its lists, so uvs or normals are referenced only when there is
    // one per vertex.
    const bool uvs = mesh.Uvs().size() == mesh.VertexCount();
    const bool normals = mesh.Normals().size() == mesh.VertexCount();
    // OBJ counts from 1. Index 4 gives 5/5/5, or 5/5 without normals, 5//5 without uvs, and plain
    // 5 with neither.
    const auto corner = [&](std::uint32_t index) {
        const std::uint32_t one = index + 1;
        output << ' ' << one;
        if (uvs || normals) output << '/';
        if (uvs) output << one;
        if (normals) output << '/' << one;
    };
    const auto& triangles = mesh.Triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        output << 'f';
        corner(triangles[i]);
        corner(triangles[i + 2]);
        corner(triangles[i + 1]);
        output << '\n';
    }
}

Result<void> ObjMeshWriter::Save(const Mesh& mesh, const std::filesystem::path& path) {
    std::ofstream file(path);
    if (!file) return Error{"Cannot write mesh file '" + path.string() + "'"};
    Write(mesh, file);
    if (!file) return Error{"Cannot write mesh file '" + path.string() + "': the disk refused it"};
    return {};
}

}  // namespace ballpoint
