/*
 * Hides its hint when grabbed and passes objects it collides with to PieceEraser, provided the
 * level is neither running nor completed.
 */
#include "drawing/Rubber.h"

#include "drawing/PieceEraser.h"
#include "engine/content/Registration.h"
#include "engine/physics/Collision.h"
#include "flow/LevelManager.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Rubber> REGISTRATION("Rubber");
}  // namespace

void Rubber::Describe(Describer<Rubber>& d) { d.Field("hint", &Rubber::hint); }

void Rubber::OnGrab(Grabber* grabber) {
    GrabbableEvents::OnGrab(grabber);
    if (SceneObject* shown = hint.Get()) shown->SetActive(false);
}

void Rubber::OnCollisionStart(const Collision& collision) {
    const LevelManager* level = LevelManager::Instance();
    if (!level || level->levelStarted || level->levelCompleted) return;
    // Whatever was hit may be passed on, since PieceEraser ignores objects that are not drawn
    // pieces.
    if (const SceneObject* other = collision.OtherObject()) PieceEraser::Erase(*other);
}

}  // namespace ballpoint
