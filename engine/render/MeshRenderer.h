#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace ballpoint {

class Mesh;

// Draws a mesh at its transform. Renderers sharing a mesh and a shader are drawn together in one
// instanced batch, whatever their colours. While enabled it is kept in the render world's cells
// and watches its transform, so that a frame looks at it again only when it changed.
class MeshRenderer final : public Renderer, public TransformWatcher {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<MeshRenderer>& describer);

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    Bounds WorldBounds() const override;
    RendererKind Kind() const override { return RendererKind::Mesh; }

    void TransformChanged(Transform& transform) override;

private:
    // "color" in content files: the drawn colour of the material, written to this renderer's own
    // instance so that renderers sharing the material keep theirs.
    Color AuthoredColor() const;
    void SetAuthoredColor(Color color);

    std::shared_ptr<Mesh> _mesh;
};

}  // namespace ballpoint
