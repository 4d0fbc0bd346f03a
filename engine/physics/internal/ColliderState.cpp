/*
 * Reads a collider's layer, pose and scale from its scene object for the physics scene, and hands
 * each transform change on to that scene.
 */
#include "engine/physics/internal/ColliderState.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace ballpoint {

ColliderState::ColliderState(PhysicsScene& scene, Collider& owner)
    : collider(&owner),
      serial(owner.Serial()),
      localPose(btTransform::getIdentity()),
      trigger(owner.IsTrigger() && !owner.IsCharacter()),
      character(owner.IsCharacter()),
      layer(owner.Owner().Layer()),
      _scene(scene) {}

ColliderState::~ColliderState() = default;

// The shape's center is a local offset, so it goes through the transform. The pose holds position
// and rotation only, so scale has to come from CurrentScale.
btTransform ColliderState::WorldPose() const {
    const Transform& transform = collider->GetTransform();
    const Quaternion rotation = transform.Rotation();
    const Vector3 position = transform.TransformPoint(collider->Shape().center);
    return ToBullet(position, rotation);
}

Vector3 ColliderState::CurrentScale() const { return collider->GetTransform().LossyScale(); }

void ColliderState::TransformChanged(Transform&) { _scene.ColliderMoved(*this); }

}  // namespace ballpoint
