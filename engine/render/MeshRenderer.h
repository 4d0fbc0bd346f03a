#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace ballpoint {

class Mesh;

// Draws a mesh at its transform. Renderers sharing a mesh and a shader are drawn together in one
// instanced batch, whatever their colours.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds WorldBounds() const override;
    RendererKind Kind() const override { return RendererKind::Mesh; }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace ballpoint
