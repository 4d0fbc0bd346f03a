#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// The geometry a mesh collider collides with: vertices in the object's local space, triangles as
// three vertex indices each, and optionally one texture coordinate per vertex. Shared, immutable
// once handed to a collider.
class CollisionMesh {
public:
    CollisionMesh() = default;
    CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> triangles, std::vector<Vector2> uv = {});

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
    const std::vector<Vector2>& Uv() const { return _uv; }
    int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }
    // The vertices' box; zero for an empty mesh.
    const Bounds& LocalBounds() const { return _bounds; }

    // False, with the reason, when indices point past the vertices, the index count is not a
    // multiple of three or the coordinates do not match the vertices.
    bool IsValid(std::string* reason = nullptr) const;

private:
    std::vector<Vector3> _vertices;
    std::vector<std::uint32_t> _triangles;
    std::vector<Vector2> _uv;
    Bounds _bounds;
};

}  // namespace ballpoint
