/*
 * Keeps each graphic listed in the current RenderWorld while it is enabled, and describes the
 * fields its subclasses share.
 */
#include "engine/render/Graphic.h"

#include "engine/content/Registration.h"
#include "engine/render/Material.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

// Runs whether or not the graphic was disabled before, so Remove has to accept one already taken
// out. The subclass part is gone by now, so Remove must not call Kind.
Graphic::~Graphic() { RenderWorld::Current().Remove(*this); }

void Graphic::OnEnabled() { RenderWorld::Current().Add(*this); }

void Graphic::OnDisabled() { RenderWorld::Current().Remove(*this); }

Rect Graphic::LocalRect() const {
    if (const auto* rect = GetComponent<RectTransform>()) return rect->GetRect();
    return RectTransform::DefaultRect();
}

namespace {
// Abstract: described only as the base of images and text labels.
const ComponentRegistration<Graphic> REGISTRATION("Graphic");
}  // namespace

void Graphic::Describe(Describer<Graphic>& describer) {
    describer.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial);
}

}  // namespace ballpoint
