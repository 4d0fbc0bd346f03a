/*
 * Puts together a hand that tests can place through its transform: a kinematic body, a trigger
 * sphere for its reach, and the components that find and hold grabbables.
 */
#include "tests/interaction/GrabBuilders.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/Grabber.h"

namespace ballpoint {

Grabber& SpawnHand(ControllerHand side, Vector3 position, float reach) {
    // Any side but Left gets the right hand's name, ControllerHand::None included.
    SceneObject& hand = SceneObject::Create(side == ControllerHand::Left ? "LeftGrabber" : "RightGrabber");
    hand.GetTransform().SetPosition(position);
    // Kinematic, so contacts and gravity do not shift the hand from where a test puts it.
    hand.AddComponent<RigidBody>().SetKinematic(true);
    SphereCollider& trigger = hand.AddComponent<SphereCollider>();
    trigger.SetRadius(reach);
    trigger.SetTrigger(true);
    hand.AddComponent<GrabbablesInTrigger>();
    Grabber& grabber = hand.AddComponent<Grabber>();
    grabber.HandSide = side;
    return grabber;
}

}  // namespace ballpoint
