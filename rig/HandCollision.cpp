/*
 * Decides each frame whether a controller hand's solid colliders are on. The colliders are
 * gathered once, on first activation or by an earlier SetColliders call. After that each frame
 * reads what the grabber holds and the hand controller's amounts, turns them into a shape and
 * passes a single on/off answer to Apply. The hand controller has to run earlier in the frame, or
 * the shape would be a frame old.
 */
#include "rig/HandCollision.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/HandController.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HandCollision> REGISTRATION("HandCollision");
}  // namespace

void HandCollision::Describe(Describer<HandCollision>& d) {
    d.Field("HandControl", &HandCollision::HandControl)
        .Field("HandGrabber", &HandCollision::HandGrabber)
        .Field("EnableHandCollision", &HandCollision::EnableHandCollision)
        .Field("EnableCollisionOnPoint", &HandCollision::EnableCollisionOnPoint)
        .Field("EnableCollisionOnFist", &HandCollision::EnableCollisionOnFist)
        .Field("EnableCollisionOnAllPoses", &HandCollision::EnableCollisionOnAllPoses)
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
    // Leaves the colliders as SetColliders last put them, so a switch-off through it lasts until
    // it is called again.
    if (!EnableHandCollision) return;
    const Grabber* grabber = HandGrabber.Get();
    const bool holding = grabber && grabber->HeldGrabbable.Get();

    const HandController* hand = HandControl.Get();
    // With grip 0.95, a point of 1 is a pointing hand and a point of 0.05 is a fist; with grip 0.5
    // the hand is neither.
    const float point = hand ? hand->PointAmount : 0.0f;
    const float grip = hand ? hand->GripAmount : 0.0f;
    // A point amount beyond 1 is no pointing finger either.
    MakingFist = grip > SQUEEZED_AMOUNT && (point < POINT_CLEAR_AMOUNT || point > 1.0f);
    PointAmount = point;
    GripAmount = grip;
    const bool pointing = point > SQUEEZED_AMOUNT && grip > SQUEEZED_AMOUNT;

    const bool justReleased = grabber && Time::GameTimeAsDouble() - grabber->LastDropTime < AFTER_RELEASE_SECONDS;
    // Suppression outweighs every reason in `wanted`, EnableCollisionOnAllPoses included. After a
    // release at 5.00 s the colliders are still off at 5.05 s, and at 5.15 s the shape decides
    // again.
    const bool suppressed = (holding && !EnableCollisionDuringGrab) || justReleased;
    const bool wanted = (EnableCollisionDuringGrab && holding) || (EnableCollisionOnPoint && pointing) ||
                        (EnableCollisionOnFist && MakingFist) || EnableCollisionOnAllPoses;
    Apply(!suppressed && wanted);
}

void HandCollision::Apply(bool enabled) {
    for (const Ref<Collider>& collider : handColliders) {
        // This runs every frame, so colliders already in the wanted state are left untouched.
        if (Collider* found = collider.Get(); found && found->IsEnabled() != enabled) found->SetEnabled(enabled);
    }
}

void HandCollision::SetColliders(bool enabled) {
    // The focus manager may switch the hands before this hand has had its first frame.
    if (!_found) FindColliders();
    EnableHandCollision = enabled;
    // Takes effect at once whatever the shape; after switching on, the next OnEveryFrame decides
    // anew.
    Apply(enabled);
}

}  // namespace ballpoint
