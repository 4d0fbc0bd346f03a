#pragma once

#include <cstdint>
#include <string>

#include "engine/services/ServicesUser.h"

namespace ballpoint {

// One row of a leaderboard. Ranks count from 1 over the whole board, whatever the filter.
struct LeaderboardEntry {
    int rank = 0;
    ServicesUser user;
    std::int64_t score = 0;
    std::string extraData;
    std::int64_t timestamp = 0;  // seconds since the epoch of the kept score
};

}  // namespace ballpoint
