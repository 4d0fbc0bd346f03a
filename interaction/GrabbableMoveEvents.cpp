// A held grabbable listens to the player rig's moves so that it travels in the hand instead of
// lagging behind: it is locked into the hand's frame before a move and released after it.

#include "interaction/Grabbable.h"
#include "rig/PlayerRotation.h"
#include "rig/PlayerTeleport.h"
#include "rig/SmoothLocomotion.h"

namespace ballpoint {

void Grabbable::SubscribeToMoveEvents() {
    if (!canBeMoved || subscribedToEvents || GrabPhysics == ballpoint::GrabPhysics::None) return;
    auto lockWithRotation = [this] { LockGrabbableWithRotation(); };
    auto unlock = [this] { UnlockGrabbable(); };
    _moveSubscriptions.push_back(PlayerTeleport::OnBeforeTeleport.Subscribe(lockWithRotation));
    _moveSubscriptions.push_back(PlayerTeleport::OnAfterTeleport.Subscribe(unlock));
    _moveSubscriptions.push_back(PlayerRotation::OnBeforeRotate.Subscribe(lockWithRotation));
    _moveSubscriptions.push_back(PlayerRotation::OnAfterRotate.Subscribe(unlock));
    // A fixed joint already carries the object along a smooth move.
    if (GrabPhysics != ballpoint::GrabPhysics::FixedJoint) {
        const bool parented = GrabPhysics == ballpoint::GrabPhysics::Kinematic && ParentToHands;
        if (parented) {
            _moveSubscriptions.push_back(SmoothLocomotion::OnBeforeMove.Subscribe(lockWithRotation));
        } else {
            _moveSubscriptions.push_back(SmoothLocomotion::OnBeforeMove.Subscribe([this] { LockGrabbable(); }));
        }
        _moveSubscriptions.push_back(SmoothLocomotion::OnAfterMove.Subscribe(unlock));
    }
    subscribedToEvents = true;
}

void Grabbable::UnsubscribeFromMoveEvents() {
    if (!subscribedToEvents) return;
    _moveSubscriptions.clear();
    subscribedToEvents = false;
}

}  // namespace ballpoint
