#include "engine/render/Renderer.h"

#include "engine/content/Registration.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

Renderer::~Renderer() { RenderWorld::Current().Remove(*this); }

const std::shared_ptr<Material>& Renderer::SharedMaterial() const { return _material ? _material : FallbackMaterial(); }

const std::shared_ptr<Material>& Renderer::FallbackMaterial() const {
    static const std::shared_ptr<Material> fallback = Material::Default();
    return fallback;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsInstance = false;
}

Material& Renderer::GetMaterial() {
    if (!_ownsInstance) {
        _material = SharedMaterial()->Instantiate();
        _ownsInstance = true;
    }
    return *_material;
}

void Renderer::OnEnabled() { RenderWorld::Current().Add(*this); }

void Renderer::OnDisabled() { RenderWorld::Current().Remove(*this); }

namespace {
// Abstract: described only as the base of the mesh and line renderers.
const ComponentRegistration<Renderer> REGISTRATION("Renderer");
}  // namespace

void Renderer::Describe(Describer<Renderer>& describer) {
    describer.Property("material", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial);
}

}  // namespace ballpoint
