#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace ballpoint {

// Looking at the built-in services' data without the headset: what the game wrote to the
// services database in a data folder. Both read only, never create the database, and return the
// process status: 0 when printed on `out`, 1 (with a one-line reason on `errors`) when there is nothing to
// read or no such leaderboard, said on `errors`). Texts from the file are printed with their
// control characters escaped.

// The top ten entries of one leaderboard: rank, score and player.
int PrintLeaderboard(const std::filesystem::path& dataFolder, std::string_view name, std::ostream& out,
                     std::ostream& errors);

// Every defined achievement with the local user's state: locked or unlocked (with the time),
// and the count of counting ones.
int PrintAchievements(const std::filesystem::path& dataFolder, std::ostream& out, std::ostream& errors);

}  // namespace ballpoint
