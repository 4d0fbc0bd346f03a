#pragma once

#include "engine/services/AchievementState.h"

namespace ballpoint {

// The answer to an unlock or a count: the state afterwards, and whether this request unlocked it.
struct AchievementUpdate {
    AchievementState state;
    bool justUnlocked = false;
};

}  // namespace ballpoint
