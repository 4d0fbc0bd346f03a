/*
 * Places a mesh in the world and reports to the current render world whenever the mesh or the
 * transform changes. World bounds are worked out on demand from the mesh's local box, and the
 * authored colour goes through the material.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : _mesh(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

// Takes the renderer out of the render world before its memory goes away.
MeshRenderer::~MeshRenderer() { RenderWorld::Current().Remove(*this); }

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    RenderWorld::Current().Changed(*this);
}

void MeshRenderer::TransformChanged(Transform&) { RenderWorld::Current().Changed(*this); }

Bounds MeshRenderer::WorldBounds() const {
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    if (!_mesh) return Bounds{world.GetPosition(), Vector3::Zero()};
    const Bounds& local = _mesh->LocalBounds();
    // The box of a transformed box: centre moved, extents through the absolute 3x3.
    const Vector3 center = world.MultiplyPoint3x4(local.center);
    // Absolute values keep turned axes from cancelling out. A quarter turn about y makes extents
    // (1, 2, 3) into (3, 2, 1).
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::abs(world(row, 0)) * local.extents.x + std::abs(world(row, 1)) * local.extents.y +
                       std::abs(world(row, 2)) * local.extents.z;
    }
    return Bounds{center, extents};
}

namespace {
const ComponentRegistration<MeshRenderer> REGISTRATION("MeshRenderer");
}  // namespace

void MeshRenderer::Describe(Describer<MeshRenderer>& describer) {
    describer.Base<Renderer>()
        .Property("mesh", &MeshRenderer::GetMesh, &MeshRenderer::SetMesh)
        .Property("color", &MeshRenderer::AuthoredColor, &MeshRenderer::SetAuthoredColor);
}

Color MeshRenderer::AuthoredColor() const { return SharedMaterial()->MainColor(); }

// The comparison is with the drawn colour, so authoring white on a white shared material leaves it
// shared. GetMaterial is what makes the instance.
void MeshRenderer::SetAuthoredColor(Color color) {
    // Reading a scene sets every field it names; an unchanged colour must not cost an instance.
    if (AuthoredColor() == color) return;
    GetMaterial().SetMainColor(color);
}

}  // namespace ballpoint
