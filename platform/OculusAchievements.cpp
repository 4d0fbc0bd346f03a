/*
 * Forwards achievement unlocks and counts to the services module, and silently drops them when
 * there is none.
 */
#include "platform/OculusAchievements.h"

#include "engine/content/Registration.h"

#include "engine/services/ServicesModule.h"
#include "platform/OculusPlatform.h"

namespace ballpoint {

namespace {
// No authored fields; OculusPlatform refers to it.
const ComponentRegistration<OculusAchievements> REGISTRATION("OculusAchievements");
}  // namespace

void OculusAchievements::UnlockAchievement(const std::string& achievementId) {
    if (ServicesModule* services = Engine::FindModule<ServicesModule>()) services->UnlockAchievement(achievementId);
}

void OculusAchievements::IncrementAchievement(const std::string& achievementId, std::uint64_t value) {
    // A count requested before initialization is dropped, not queued, so the caller has to repeat
    // it later if it matters.
    if (!OculusPlatform::Initialized()) return;
    if (ServicesModule* services = Engine::FindModule<ServicesModule>()) services->AddAchievementCount(achievementId, value);
}

}  // namespace ballpoint
