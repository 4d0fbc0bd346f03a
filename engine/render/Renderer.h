#pragma once

#include <cstddef>
#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace ballpoint {

class Material;

enum class RendererKind { Mesh, Line };

// Base of the components that draw geometry with a material. The component's enabled flag is the
// renderer's visibility ("hide a renderer" = SetEnabled(false)); which cameras draw it follows its
// scene object's layer.
class Renderer : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Renderer>& describer);

    ~Renderer() override;

    // The material as assigned (possibly shared with other renderers); the default lit material
    // when none was assigned.
    const std::shared_ptr<Material>& SharedMaterial() const;
    // Assigns a material as it is, without copying; forgets an instance made by GetMaterial.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first access a copy of the shared material is made and
    // assigned, so changes affect this renderer only. Later accesses return the same copy.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _ownsInstance; }

    // World-space box around what it draws.
    virtual Bounds WorldBounds() const = 0;
    virtual RendererKind Kind() const = 0;

protected:
    Renderer() = default;
    // The material drawn when none was assigned.
    virtual const std::shared_ptr<Material>& FallbackMaterial() const;
    // Registration with the render world; derived renderers must not replace these.
    void OnEnabled() final;
    void OnDisabled() final;

private:
    friend class Material;
    friend class RenderCells;
    friend class RenderWorld;
    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);

    // While registered, the renderer is on the user list of the material it draws.
    void LinkMaterial();
    void UnlinkMaterial();
    void MaterialChanged();
    void ReplaceMaterial(std::shared_ptr<Material> material);

    std::shared_ptr<Material> _material;
    bool _ownsInstance = false;
    std::size_t _worldSlot = NO_SLOT;
    Material* _linkedMaterial = nullptr;
    Renderer* _previousUser = nullptr;
    Renderer* _nextUser = nullptr;
    // Where the render world's cells keep it (mesh renderers only).
    int _cell = -1;
    int _bucket = -1;
    int _slot = -1;
    int _changedSlot = -1;
};

}  // namespace ballpoint
