#pragma once

namespace ballpoint {

// Whose entries a leaderboard read returns.
enum class LeaderboardFilter {
    Everybody,
    Friends,  // the user's friends and the user
};

}  // namespace ballpoint
