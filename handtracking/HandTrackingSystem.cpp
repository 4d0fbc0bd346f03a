#include "handtracking/HandTrackingSystem.h"

#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"

namespace ballpoint {

namespace {

Ref<HandSkeleton> SkeletonOf(const Ref<TrackedHand>& hand) {
    TrackedHand* found = hand.Get();
    return found ? found->GetComponent<HandSkeleton>() : nullptr;
}

}  // namespace

void HandTrackingSystem::OnCreated() {
    if (SingleInstance<HandTrackingSystem>::ClaimAtCreation(*this, RULE)) return;
    leftSkele = SkeletonOf(LeftHand);
    rightSkele = SkeletonOf(RightHand);
}

void HandTrackingSystem::SetHandTrackingColliders(bool enabled) {
    _collidersEnabled = enabled;
    for (const Ref<HandSkeleton>* skeleton : {&leftSkele, &rightSkele}) {
        const HandSkeleton* found = skeleton->Get();
        if (!found) continue;
        for (const HandSkeletonCapsule& capsule : found->Capsules()) {
            SceneObject* object = capsule.object.Get();
            if (!object) continue;
            for (Collider* collider : object->GetComponents<Collider>()) collider->SetEnabled(enabled);
        }
    }
}

void HandTrackingSystem::SetHandTrackingRenderers(bool enabled) {
    _renderersEnabled = enabled;
    for (const Ref<HandSkeleton>* skeleton : {&leftSkele, &rightSkele}) {
        const HandSkeleton* found = skeleton->Get();
        if (Renderer* renderer = found ? found->GetComponent<Renderer>() : nullptr) renderer->SetEnabled(enabled);
    }
}

void HandTrackingSystem::SetHandTracking(bool handTracking) {
    if (handTracking == IsHandTracking) return;
    IsHandTracking = handTracking;
    onHandTrackingChange.Raise(handTracking);
}

namespace {
const ComponentRegistration<HandTrackingSystem> REGISTRATION("HandTrackingSystem");
}  // namespace

void HandTrackingSystem::Describe(Describer<HandTrackingSystem>& describer) {
    describer.Field("DoPinchToGrab", &HandTrackingSystem::DoPinchToGrab)
        .Field("LeftIndexTransform", &HandTrackingSystem::LeftIndexTransform)
        .Field("RightIndexTransform", &HandTrackingSystem::RightIndexTransform)
        .Method("SetHandTracking", &HandTrackingSystem::SetHandTracking);
}

}  // namespace ballpoint
