/*
 * Names each request kind with the same word as the module method that makes the request.
 */
#include "engine/services/ServicesRequestKind.h"

namespace ballpoint {

// The switch has no default, so compilers that check enum switches can warn when a new kind has no
// name here.
const char* ServicesRequestKindName(ServicesRequestKind kind) {
    switch (kind) {
        case ServicesRequestKind::Initialize: return "Initialize";
        case ServicesRequestKind::GetLoggedInUser: return "GetLoggedInUser";
        case ServicesRequestKind::UnlockAchievement: return "UnlockAchievement";
        case ServicesRequestKind::AddAchievementCount: return "AddAchievementCount";
        case ServicesRequestKind::GetAchievements: return "GetAchievements";
        case ServicesRequestKind::WriteLeaderboardEntry: return "WriteLeaderboardEntry";
        case ServicesRequestKind::GetLeaderboardEntries: return "GetLeaderboardEntries";
    }
    // Reached just for a value outside the enum.
    return "?";
}

}  // namespace ballpoint
