#pragma once

#include <cstddef>

namespace ballpoint {

// The requests a services client can make; counted per kind by the services module.
enum class ServicesRequestKind : std::size_t {
    Initialize,
    GetLoggedInUser,
    UnlockAchievement,
    AddAchievementCount,
    GetAchievements,
    WriteLeaderboardEntry,
    GetLeaderboardEntries,
};

inline constexpr std::size_t SERVICES_REQUEST_KIND_COUNT = 7;

const char* ServicesRequestKindName(ServicesRequestKind kind);

}  // namespace ballpoint
