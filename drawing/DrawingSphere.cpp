#include "drawing/DrawingSphere.h"

#include "engine/content/FieldLimits.h"
#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<DrawingSphere> REGISTRATION("DrawingSphere");
}

// Out of line so that every user of the type links this file and its registration.
DrawingSphere::~DrawingSphere() = default;

void DrawingSphere::Describe(Describer<DrawingSphere>& d) { d.Field("paintUsage", &DrawingSphere::paintUsage, &FieldLimits::Paint); }

}  // namespace ballpoint
