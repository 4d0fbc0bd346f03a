/*
 * Confirms a finish in two steps: contact with an object that has a Ball component starts a
 * routine, and after a delay that routine compares the level ball's bounds with the finish area
 * before it calls LevelManager::FinishLevel.
 */
#include "flow/FinishPlatform.h"

#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "flow/Ball.h"
#include "flow/LevelManager.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FinishPlatform> REGISTRATION("FinishPlatform");
}  // namespace

void FinishPlatform::Describe(Describer<FinishPlatform>& describer) {
    describer.Field("finishTrigger", &FinishPlatform::finishTrigger);
}

void FinishPlatform::OnCollisionStart(const Collision& collision) {
    const SceneObject* other = collision.OtherObject();
    if (!other || !other->GetComponent<Ball>()) return;
    if (finishLevelRoutine.IsRunning()) return;
    finishLevelRoutine = StartRoutine(FinishLevel());
}

Routine FinishPlatform::FinishLevel() {
    co_await WaitSeconds{CHECK_DELAY};
    // Looked up after the wait, because the objects may have gone in the meantime.
    LevelManager* level = LevelManager::Instance();
    Collider* area = finishTrigger.Get();
    SceneObject* ball = level ? level->ball.Get() : nullptr;
    Collider* ballCollider = ball ? ball->GetComponent<Collider>() : nullptr;
    if (area && ballCollider && area->WorldBounds().Intersects(ballCollider->WorldBounds())) level->FinishLevel();
    // Cleared when the check fails too, so that the next contact can start another one.
    finishLevelRoutine.Reset();
}

}  // namespace ballpoint
