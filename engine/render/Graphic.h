#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Rect.h"

namespace ballpoint {

class Material;

enum class GraphicKind { Image, Text };

// Base of the user-interface elements drawn in the plane of their rectangle (the object's
// RectTransform, or the default 100 x 100 one centred on the transform when it has none). Their
// alpha follows the canvas groups above them. Inside a canvas they are drawn in its order; a
// graphic outside any canvas is drawn as a canvas of its own.
class Graphic : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Graphic>& describer);

    ~Graphic() override;

    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    // Optional; the default transparent unlit material otherwise. Its colour tints `color`.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    Rect LocalRect() const;
    virtual GraphicKind Kind() const = 0;

protected:
    Graphic() = default;
    void OnEnabled() final;
    void OnDisabled() final;

private:
    std::shared_ptr<Material> _material;
};

}  // namespace ballpoint
