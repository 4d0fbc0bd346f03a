#pragma once

#include <string>
#include <vector>

#include "engine/services/LeaderboardEntry.h"

namespace ballpoint {

// The answer to a leaderboard read: the rows in rank order, and how many rows the filter allows.
struct LeaderboardPage {
    std::string leaderboardName;
    std::vector<LeaderboardEntry> entries;
    int totalCount = 0;
};

}  // namespace ballpoint
