/*
 * Keeps a trigger sphere on the index-tip bone of a tracked hand. Each frame, after the main
 * update, it finds the bone, makes the sphere if there is none, and matches its enabled state to
 * whether the hand is tracked.
 */
#include "handtracking/TrackedFingertip.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"

namespace ballpoint {

namespace {

const ComponentRegistration<TrackedFingertip> REGISTRATION("TrackedFingertip");

}  // namespace

void TrackedFingertip::Describe(Describer<TrackedFingertip>& describer) {
    describer.Field("radius", &TrackedFingertip::radius);
}

void TrackedFingertip::OnAfterEveryFrame() {
    const HandSkeleton* skeleton = GetComponent<HandSkeleton>();
    Transform* tip = skeleton ? skeleton->Bone(HandBone::INDEX_TIP) : nullptr;
    if (!tip) return;
    SphereCollider* trigger = _trigger.Get();
    // A rebuilt skeleton takes the old trigger with its bones.
    if (!trigger) {
        Make(*tip);
        trigger = _trigger.Get();
    }
    const TrackedHand* hand = GetComponent<TrackedHand>();
    // Without a TrackedHand beside it the sphere senses all the time.
    const bool sensing = !hand || hand->IsTracked();
    if (trigger->IsEnabled() != sensing) trigger->SetEnabled(sensing);
}

void TrackedFingertip::OnDisabled() {
    // The per-frame update no longer runs once disabled, so the sphere would otherwise keep its
    // last state. The next update after enabling sets it again.
    if (SphereCollider* trigger = _trigger.Get()) trigger->SetEnabled(false);
}

void TrackedFingertip::Make(Transform& tip) {
    SceneObject& object = SceneObject::Create(OBJECT_NAME, &tip);
    object.SetLayer(Layers::HAND_COLLIDERS);
    RigidBody& body = object.AddComponent<RigidBody>();
    // Kinematic and without gravity, the body follows the bone instead of falling away from it.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    SphereCollider& trigger = object.AddComponent<SphereCollider>();
    trigger.SetRadius(radius);
    trigger.SetTrigger(true);
    _trigger = &trigger;
}

}  // namespace ballpoint
