#include "rig/HandCollision.h"

#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HandCollision> REGISTRATION("HandCollision");
}  // namespace

void HandCollision::Describe(Describer<HandCollision>& d) {
    d.Field("EnableHandCollision", &HandCollision::EnableHandCollision).Method("SetColliders", &HandCollision::SetColliders);
}

void HandCollision::OnFirstActive() {
    if (!_found) FindColliders();
}

void HandCollision::FindColliders() {
    _found = true;
    handColliders.clear();
    for (Collider* collider : Owner().GetComponentsInChildren<Collider>(true)) {
        if (!collider->IsTrigger()) handColliders.emplace_back(collider);
    }
}

void HandCollision::SetColliders(bool enabled) {
    // The focus manager may switch the hands before this hand has had its first frame.
    if (!_found) FindColliders();
    EnableHandCollision = enabled;
    for (const Ref<Collider>& collider : handColliders) {
        if (Collider* found = collider.Get()) found->SetEnabled(enabled);
    }
}

}  // namespace ballpoint
