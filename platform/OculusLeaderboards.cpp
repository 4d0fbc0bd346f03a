#include "platform/OculusLeaderboards.h"

#include <cstdint>

#include "engine/services/ServicesModule.h"

namespace ballpoint {

void OculusLeaderboards::SubmitScore(const std::string& leaderboardName, int score) {
    if (ServicesModule* services = ServicesModule::Find()) {
        services->WriteLeaderboardEntry(leaderboardName, static_cast<std::int64_t>(score), "", false);
    }
}

}  // namespace ballpoint
