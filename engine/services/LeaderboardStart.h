#pragma once

namespace ballpoint {

// Where a leaderboard read begins.
enum class LeaderboardStart {
    Top,         // rank 1
    AroundUser,  // the user's own entry in the middle; nothing when the user has none
};

}  // namespace ballpoint
