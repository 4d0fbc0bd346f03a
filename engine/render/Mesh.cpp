/*
 * Holds vertex arrays and triangle indices, and raises a version number with each change so that
 * users of the data can tell their copy is stale. Replacing the vertices also refreshes the
 * bounds, while normals are derived only on request, from the vertices and triangles present at
 * that moment.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderResourceId.h"

namespace ballpoint {

Mesh::Mesh() : Mesh("Mesh") {}

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(RenderResourceId::Next()) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetUvs(std::vector<Vector2> uvs) {
    _uvs = std::move(uvs);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    _triangles = std::move(triangles);
    ++_version;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = {};
    ++_version;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size());
    // One or two leftover indices at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const std::uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards.
        const Vector3 faceNormal = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is twice as long as the triangle's area, so adding it before
        // normalising lets larger faces count for more.
        normals[a] += faceNormal;
        normals[b] += faceNormal;
        normals[c] += faceNormal;
    }
    for (Vector3& normal : normals) normal = normal.Normalized();
    _normals = std::move(normals);
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts from a real vertex, since starting at zero would stretch the box to the origin.
    Vector3 min = _vertices.front();
    Vector3 max = _vertices.front();
    for (const Vector3& vertex : _vertices) {
        min = Vector3::Min(min, vertex);
        max = Vector3::Max(max, vertex);
    }
    _bounds = Bounds::FromMinMax(min, max);
}

}  // namespace ballpoint
