#include "engine/render/Graphic.h"

#include "engine/render/RectTransform.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

Graphic::~Graphic() { RenderWorld::Current().Remove(*this); }

void Graphic::OnEnabled() { RenderWorld::Current().Add(*this); }

void Graphic::OnDisabled() { RenderWorld::Current().Remove(*this); }

Rect Graphic::LocalRect() const {
    if (const auto* rect = GetComponent<RectTransform>()) return rect->GetRect();
    return RectTransform::DefaultRect();
}

}  // namespace ballpoint
