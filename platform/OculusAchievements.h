#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace ballpoint {

// Achievements by name for game code, reached as OculusPlatform::Instance()->achievements.
// Requests are sent and forgotten: their answers, errors included, are not looked at.
class OculusAchievements final : public Component {
public:
    void UnlockAchievement(const std::string& achievementId);
    // Adds to a counting achievement, only once OculusPlatform::Initialized().
    void IncrementAchievement(const std::string& achievementId, std::uint64_t value);
};

}  // namespace ballpoint
