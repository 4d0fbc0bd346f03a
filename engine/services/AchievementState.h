#pragma once

#include <cstdint>
#include <string>

#include "engine/services/AchievementDefinition.h"

namespace ballpoint {

// One user's progress on one achievement.
struct AchievementState {
    AchievementDefinition definition;
    bool unlocked = false;
    std::int64_t count = 0;
    std::int64_t unlockTime = 0;  // seconds since the epoch; 0 while locked
};

}  // namespace ballpoint
