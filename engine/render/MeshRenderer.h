#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace ballpoint {

class Mesh;

// Draws a mesh at its transform. Renderers sharing a mesh and a shader are drawn together in one
// instanced batch, whatever their colours.
class MeshRenderer final : public Renderer {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<MeshRenderer>& describer);

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds WorldBounds() const override;
    RendererKind Kind() const override { return RendererKind::Mesh; }

private:
    // "color" in content files: the drawn colour of the material, written to this renderer's own
    // instance so that renderers sharing the material keep theirs.
    Color AuthoredColor() const;
    void SetAuthoredColor(Color color);

    std::shared_ptr<Mesh> _mesh;
};

}  // namespace ballpoint
