/*
 * Connects a renderer to the render world and to the material it draws. Enabling registers it and
 * disabling or destruction removes it. The users of a material form a doubly linked list running
 * through the renderers themselves, with its head in the material's _firstUser. Replacing the
 * material of a linked renderer moves it to the new list and then reports the change to the world.
 */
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
    // A null material is allowed: SharedMaterial then falls back to the default one.
    ReplaceMaterial(std::move(material));
    _ownsInstance = false;
}

Material& Renderer::GetMaterial() {
    if (!_ownsInstance) {
        // With nothing assigned, the copy is made from the fallback, so _material is set from here
        // on and the shared default stays untouched.
        ReplaceMaterial(SharedMaterial()->Instantiate());
        _ownsInstance = true;
    }
    return *_material;
}

// Off the old material's list before letting it go: this renderer may have held its last reference.
void Renderer::ReplaceMaterial(std::shared_ptr<Material> material) {
    // Noted before unlinking clears it. A renderer that was not linked stays so, and nothing is
    // reported.
    const bool linked = _linkedMaterial != nullptr;
    UnlinkMaterial();
    _material = std::move(material);
    if (!linked) return;
    LinkMaterial();
    MaterialChanged();
}

void Renderer::LinkMaterial() {
    Material* material = SharedMaterial().get();
    if (_linkedMaterial == material) return;
    UnlinkMaterial();
    _linkedMaterial = material;
    // Goes in at the head of the list. _previousUser is already null here, which is how
    // UnlinkMaterial recognises the head.
    _nextUser = material->_firstUser;
    if (_nextUser) _nextUser->_previousUser = this;
    material->_firstUser = this;
}

void Renderer::UnlinkMaterial() {
    if (!_linkedMaterial) return;
    if (_previousUser) {
        _previousUser->_nextUser = _nextUser;
    } else {
        _linkedMaterial->_firstUser = _nextUser;
    }
    if (_nextUser) _nextUser->_previousUser = _previousUser;
    _linkedMaterial = nullptr;
    _previousUser = nullptr;
    _nextUser = nullptr;
}

void Renderer::MaterialChanged() { RenderWorld::Current().Changed(*this); }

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
