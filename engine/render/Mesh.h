#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// Triangle geometry in the engine's left-handed frame. A front face winds clockwise as seen from
// outside. Normals, texture coordinates and colours are optional (empty, or one per vertex).
// Meshes are shared between renderers through shared_ptr; a backend keeps a GPU copy keyed by Id()
// and re-uploads when Version() moves, so call MarkChanged after editing the arrays in place.
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    // Three indices per triangle.
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUvs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color> colors);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    void Clear();

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& LocalBounds() const { return _bounds; }

    std::size_t VertexCount() const { return _vertices.size(); }
    std::size_t TriangleCount() const { return _triangles.size() / 3; }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace ballpoint
