#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/services/AchievementDefinition.h"

namespace ballpoint {

// What exists on the services' side: the application's platform identifier and the achievements
// and leaderboards by name, in authored order. Read from a content file:
//
//   { "mobileApplicationId": "1234",
//     "achievements": [ { "name": "Level1" }, { "name": "Steps", "kind": "count", "target": 10 } ],
//     "leaderboards": [ { "name": "Level1" } ] }
class ServicesDefinitions {
public:
    ServicesDefinitions() = default;
    ServicesDefinitions(std::string mobileApplicationId, std::vector<AchievementDefinition> achievements,
                        std::vector<std::string> leaderboards);

    // Larger files are refused before they are read.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

    // Errors name the file (or sourceName) and the place in it; no input throws.
    static Result<ServicesDefinitions> LoadFile(const std::filesystem::path& file);
    static Result<ServicesDefinitions> LoadFile(const std::filesystem::path& file, const std::string& sourceName);
    static Result<ServicesDefinitions> Parse(std::string_view text, const std::string& sourceName);

    // The identifier the project configures for mobile builds.
    const std::string& MobileApplicationId() const { return _mobileApplicationId; }
    const std::vector<AchievementDefinition>& Achievements() const { return _achievements; }
    const std::vector<std::string>& Leaderboards() const { return _leaderboards; }

    // nullptr when no achievement has that name.
    const AchievementDefinition* FindAchievement(std::string_view name) const;
    bool HasLeaderboard(std::string_view name) const;

private:
    std::string _mobileApplicationId;
    std::vector<AchievementDefinition> _achievements;
    std::vector<std::string> _leaderboards;
};

}  // namespace ballpoint
