/*
 * Reports a ball drop to the level manager when a collision starts with an object on the "Ball"
 * layer; the layer decides, not a Ball component.
 */
#include "flow/BallDrop.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collision.h"
#include "flow/LevelManager.h"

namespace ballpoint {

namespace {
const ComponentRegistration<BallDrop> REGISTRATION("BallDrop");
}  // namespace

void BallDrop::OnCollisionStart(const Collision& collision) {
    const SceneObject* other = collision.OtherObject();
    if (!other || other->Layer() != Layers::NameToLayer("Ball")) return;
    if (LevelManager* level = LevelManager::Instance()) level->OnBallDrop();
}

}  // namespace ballpoint
