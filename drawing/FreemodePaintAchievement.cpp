/*
 * Unlocks an achievement when little enough paint is left. While enabled, it runs CheckAchievement
 * at each onDraw event; content can also call that method by name.
 */
#include "drawing/FreemodePaintAchievement.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/content/Registration.h"
#include "flow/LevelManager.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusPlatform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FreemodePaintAchievement> REGISTRATION("FreemodePaintAchievement");
}  // namespace

void FreemodePaintAchievement::Describe(Describer<FreemodePaintAchievement>& d) {
    d.Field("levelManager", &FreemodePaintAchievement::levelManager)
        .Method("CheckAchievement", &FreemodePaintAchievement::CheckAchievement);
}

void FreemodePaintAchievement::OnEnabled() {
    _drawn = DrawAndGrabManager::onDraw.Subscribe([this] { CheckAchievement(); });
}

void FreemodePaintAchievement::OnDisabled() { _drawn.Reset(); }

void FreemodePaintAchievement::CheckAchievement() {
    const LevelManager* level = levelManager.Get();
    // Exactly 1 unit left qualifies, 1.5 does not. Without a level nothing is unlocked.
    if (!level || level->paintingCapacity > PAINT_LEFT) return;
    OculusPlatform* platform = OculusPlatform::Instance();
    // Both the platform and its achievements may be absent; the check then ends quietly and the
    // next piece drawn asks again.
    if (OculusAchievements* achievements = platform ? platform->achievements.Get() : nullptr) {
        achievements->UnlockAchievement(ACHIEVEMENT);
    }
}

}  // namespace ballpoint
