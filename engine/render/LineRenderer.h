#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace ballpoint {

class Mesh;

// A polyline drawn as a flat ribbon turned towards the camera. Width and colour (alpha included)
// run from the start values at the first point to the end values at the last, by length along
// the line. Points are world positions, or local ones when useWorldSpace is off. numCapVertices
// rounds the two ends with that many extra vertices each. Without a material it is drawn with the
// default transparent unlit one; the line colours multiply the material's colour.
class LineRenderer final : public Renderer {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<LineRenderer>& describer);

    LineRenderer() = default;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    int numCapVertices = 0;

    // Fills `mesh` with the ribbon in world space, facing cameraPosition, with vertex colours.
    // Fewer than two points give an empty mesh.
    void BuildMesh(Mesh& mesh, Vector3 cameraPosition) const;

    Bounds WorldBounds() const override;
    RendererKind Kind() const override { return RendererKind::Line; }

protected:
    const std::shared_ptr<Material>& FallbackMaterial() const override;

private:
    std::vector<Vector3> WorldPoints() const;

    std::vector<Vector3> _positions;
};

}  // namespace ballpoint
