/*
 * Checks that level content with numbers outside the playable ranges is refused while it is read,
 * and that the upper bounds still give a score an int can hold. A row becomes one small JSON asset
 * in a temporary folder, which a content library opens; the outcome is compared with the row's
 * message, an empty one standing for success.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldLimits.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"

namespace ballpoint {
namespace {

struct LimitRow {
    const char* name;
    const char* field;
    const char* value;
    const char* message;  // empty when the value loads
};

void PrintTo(const LimitRow& row, std::ostream* out) { *out << row.name; }

class LevelDataLimits : public ::testing::TestWithParam<LimitRow> {};

// Numbers the float type allows but the game cannot carry stop the load with one line.
TEST_P(LevelDataLimits, AreCheckedAtLoad) {
    // The process id and the row name keep runs and rows that execute in parallel out of each
    // other's folders.
    const auto root = std::filesystem::temp_directory_path() /
                      ("ballpoint-level-limits-" + std::to_string(::getpid()) + "-" + GetParam().name);
    std::filesystem::create_directories(root / "data" / "levels");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the library opens the file.
    std::ofstream(root / "data" / "levels" / "Level1.json")
        << R"({"type": "LevelData", "fields": {"sceneName": "Level1", ")" << GetParam().field << "\": "
        << GetParam().value << "}}";
    ContentLibrary library(root);
    const auto loaded = library.LoadAsset("data/levels/Level1.json");
    std::filesystem::remove_all(root);
    if (std::string(GetParam().message).empty()) {
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
    } else {
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.ErrorMessage().find(GetParam().message), std::string::npos) << loaded.ErrorMessage();
        EXPECT_EQ(loaded.ErrorMessage().find('\n'), std::string::npos);
    }
}

// The bound itself is accepted: 100000 loads, while -1 and 3e38 are refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, LevelDataLimits,
    ::testing::Values(
        LimitRow{"PaintOfTheFloatRange", "initialPaintingCapacity", "3e38",
                 "field \"initialPaintingCapacity\": must be from 0 to 100000 units of paint"},
        LimitRow{"NegativePaint", "initialPaintingCapacity", "-1",
                 "field \"initialPaintingCapacity\": must be from 0 to 100000 units of paint"},
        LimitRow{"PaintAtTheLimit", "initialPaintingCapacity", "100000", ""},
        LimitRow{"FastestBall", "maxBallSpeed", "3e38", "field \"maxBallSpeed\": must be from 0 to 100 m/s"},
        LimitRow{"BackwardsBall", "minBallSpeed", "-3e38", "field \"minBallSpeed\": must be from 0 to 100 m/s"},
        LimitRow{"StartFarAway", "startingBallPosition", "[0, 3e38, 0]",
                 "field \"startingBallPosition\": must be from -10000 to 10000 m on each axis"}),
    [](const auto& row) { return std::string(row.param.name); });

// The limits keep the largest score a level can give inside an int.
TEST(LevelDataLimitsScore, TheLargestScoreFits) {
    const int score = LevelManager::ComputeScore(FieldLimits::MAX_PAINT, FieldLimits::MAX_SPEED);
    EXPECT_GT(score, 0);
    // The product is formed in double so that the check cannot overflow itself; with 100000 paint
    // and 100 m/s it is 100,000,000, well under 2,147,483,647.
    EXPECT_LT(static_cast<double>(FieldLimits::MAX_PAINT) * FieldLimits::MAX_SPEED * 10,
              static_cast<double>(std::numeric_limits<int>::max()));
}

}  // namespace
}  // namespace ballpoint
