/*
 * Forwards a score to the named leaderboard through the services module. Without that module the
 * score is dropped, and the caller gets no sign of it.
 */
#include "platform/OculusLeaderboards.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"

#include <cstdint>

#include "engine/services/ServicesModule.h"

namespace ballpoint {

namespace {
// No authored fields; OculusPlatform refers to it.
const ComponentRegistration<OculusLeaderboards> REGISTRATION("OculusLeaderboards");
}  // namespace

void OculusLeaderboards::SubmitScore(const std::string& leaderboardName, int score) {
    if (ServicesModule* services = Engine::FindModule<ServicesModule>()) {
        services->WriteLeaderboardEntry(leaderboardName, static_cast<std::int64_t>(score), "", false);
    }
}

}  // namespace ballpoint
