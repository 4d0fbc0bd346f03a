#pragma once

#include <cstdint>
#include <string>

namespace ballpoint {

enum class AchievementKind {
    Simple,  // unlocked by one request
    Count,   // unlocked once its count reaches the target
};

// One achievement as the services define it.
struct AchievementDefinition {
    std::string name;
    AchievementKind kind = AchievementKind::Simple;
    std::int64_t target = 1;  // counts only

    friend bool operator==(const AchievementDefinition&, const AchievementDefinition&) = default;
};

}  // namespace ballpoint
