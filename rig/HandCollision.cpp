#include "rig/HandCollision.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HandCollision> REGISTRATION("HandCollision");
}  // namespace

void HandCollision::Describe(Describer<HandCollision>& d) {
    d.Field("HandGrabber", &HandCollision::HandGrabber)
        .Field("EnableHandCollision", &HandCollision::EnableHandCollision)
        .Field("EnableCollisionDuringGrab", &HandCollision::EnableCollisionDuringGrab)
        .Method("SetColliders", &HandCollision::SetColliders);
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

void HandCollision::OnEveryFrame() {
    if (!EnableHandCollision) return;
    const Grabber* grabber = HandGrabber.Get();
    const bool holding = grabber && grabber->HeldGrabbable.Get();
    const bool justReleased = grabber && grabber->LastDropTime > 0 &&
                              Time::GameTimeAsDouble() - grabber->LastDropTime < AFTER_RELEASE_SECONDS;
    Apply(!((holding && !EnableCollisionDuringGrab) || justReleased));
}

void HandCollision::Apply(bool enabled) {
    for (const Ref<Collider>& collider : handColliders) {
        if (Collider* found = collider.Get(); found && found->IsEnabled() != enabled) found->SetEnabled(enabled);
    }
}

void HandCollision::SetColliders(bool enabled) {
    // The focus manager may switch the hands before this hand has had its first frame.
    if (!_found) FindColliders();
    EnableHandCollision = enabled;
    Apply(enabled);
}

}  // namespace ballpoint
