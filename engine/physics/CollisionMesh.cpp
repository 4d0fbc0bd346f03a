/*
 * Stores the geometry and computes its box once, at construction. Validity is a separate check
 * that the constructor does not make.
 */
#include "engine/physics/CollisionMesh.h"

#include <string>

namespace ballpoint {

CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> triangles, std::vector<Vector2> uv)
    : _vertices(std::move(vertices)), _triangles(std::move(triangles)), _uv(std::move(uv)) {
    // front() needs at least one vertex; an empty mesh keeps the default bounds.
    if (_vertices.empty()) return;
    Vector3 low = _vertices.front(), high = _vertices.front();
    for (const Vector3& vertex : _vertices) {
        low = Vector3::Min(low, vertex);
        high = Vector3::Max(high, vertex);
    }
    _bounds = Bounds::FromMinMax(low, high);
}

bool CollisionMesh::IsValid(std::string* reason) const {
    auto fail = [reason](std::string text) {
        if (reason) *reason = std::move(text);
        return false;
    };
    if (_triangles.size() % 3 != 0) return fail("the index count is not a multiple of three");
    for (std::uint32_t index : _triangles) {
        // With 4 vertices, index 3 passes and index 4 fails. The first bad index ends the check
        // and is the one named in the reason.
        if (index >= _vertices.size()) return fail("index " + std::to_string(index) + " is past the vertices");
    }
    if (!_uv.empty() && _uv.size() != _vertices.size()) return fail("texture coordinates do not match the vertices");
    return true;
}

}  // namespace ballpoint
