#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/services/ServicesDefinitions.h"

namespace ballpoint {

inline constexpr const char* TEST_APPLICATION_ID = "1234";

// Two levels with achievements and leaderboards, the free-mode achievement and one that counts.
inline ServicesDefinitions TestDefinitions() {
    return ServicesDefinitions(TEST_APPLICATION_ID,
                               {{"Level1", AchievementKind::Simple, 1},
                                {"Level2", AchievementKind::Simple, 1},
                                {"FreemodePaint", AchievementKind::Simple, 1},
                                {"Steps", AchievementKind::Count, 10}},
                               {"Level1", "Level2"});
}

// The repository's content folder (the test runner says where the sources are).
inline std::filesystem::path ContentFolder() {
    const char* source = std::getenv("BALLPOINT_SOURCE_DIR");
    return std::filesystem::path(source ? source : BALLPOINT_DEFAULT_SOURCE_DIR) / "content";
}

}  // namespace ballpoint
