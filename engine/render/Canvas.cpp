/*
 * Keeps a canvas listed in the current render world while it is enabled; the destructor removes it
 * as well, so no pointer to a destroyed canvas stays behind.
 */
#include "engine/render/Canvas.h"

#include "engine/content/Registration.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

Canvas::~Canvas() { RenderWorld::Current().Remove(*this); }

void Canvas::OnEnabled() { RenderWorld::Current().Add(*this); }

void Canvas::OnDisabled() { RenderWorld::Current().Remove(*this); }

namespace {
const ComponentRegistration<Canvas> REGISTRATION("Canvas");
}  // namespace

void Canvas::Describe(Describer<Canvas>& describer) { describer.Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace ballpoint
