/*
 * Checks how a JSON text becomes a ServicesDefinitions: which fields it may hold, what is filled
 * in when they are left out, and the exact error for a refused document. Parse takes the text and
 * a source name that starts its errors, while LoadFile takes a path and is tried on scratch
 * folders and on the game's own content. Both give a result that must be tested before its value
 * or its ErrorMessage is read, so the tests assert on it first. Refused documents are rows of one
 * table that share a single test body.
 */
#include "engine/services/ServicesDefinitions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"

namespace ballpoint {
namespace {

// The names run B, Steps, A and Z, Y, so neither list is in alphabetical order. A parser that kept
// them in a sorted container would fail here.
TEST(ServicesDefinitions, ReadsIdentifierAchievementsAndLeaderboardsInAuthoredOrder) {
    const auto definitions = ServicesDefinitions::Parse(R"({
        "mobileApplicationId": "77",
        "achievements": [ { "name": "B" }, { "name": "Steps", "kind": "count", "target": 5 }, { "name": "A", "kind": "simple" } ],
        "leaderboards": [ { "name": "Z" }, { "name": "Y" } ] })",
                                                        "test.json");
    ASSERT_TRUE(definitions) << definitions.ErrorMessage();
    EXPECT_EQ(definitions->MobileApplicationId(), "77");
    // "B" gives no kind and comes out as Simple, and both simple achievements carry a target of 1
    // that the text never mentions. Only the count achievement takes its target, 5, from the
    // document.
    const std::vector<AchievementDefinition> achievements = {
        {"B", AchievementKind::Simple, 1}, {"Steps", AchievementKind::Count, 5}, {"A", AchievementKind::Simple, 1}};
    EXPECT_EQ(definitions->Achievements(), achievements);
    EXPECT_EQ(definitions->Leaderboards(), (std::vector<std::string>{"Z", "Y"}));
    // This has to be an ASSERT, because the next line reads through the pointer and a null would
    // crash the whole test program.
    ASSERT_NE(definitions->FindAchievement("Steps"), nullptr);
    EXPECT_EQ(definitions->FindAchievement("Steps")->target, 5);
    // "Z" is a leaderboard and "B" an achievement, so these two lookups show that the lists don't
    // share one set of names.
    EXPECT_EQ(definitions->FindAchievement("Z"), nullptr);
    EXPECT_TRUE(definitions->HasLeaderboard("Y"));
    EXPECT_FALSE(definitions->HasLeaderboard("B"));
}

// A missing list means an empty one, not an error. A list that is present but of the wrong type is
// still refused, as the row AchievementsNotAList shows.
TEST(ServicesDefinitions, ListsMayBeLeftOut) {
    const auto definitions = ServicesDefinitions::Parse(R"({ "mobileApplicationId": "1" })", "test.json");
    ASSERT_TRUE(definitions) << definitions.ErrorMessage();
    EXPECT_TRUE(definitions->Achievements().empty());
    EXPECT_TRUE(definitions->Leaderboards().empty());
}

// One row of the table of refused documents. The pointers refer to string literals, which live as
// long as the program, so rows can be copied freely.
struct BadDocument {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores only.
    const char* name;
    const char* text;
    const char* message;  // the whole error after "test.json: "
};

class ServicesDefinitionsRejects : public ::testing::TestWithParam<BadDocument> {};

// The whole message is compared, not just a part of it, so a change to the wording or to the path
// format in the parser has to be made in the rows too.
TEST_P(ServicesDefinitionsRejects, NamingThePlace) {
    const auto definitions = ServicesDefinitions::Parse(GetParam().text, "test.json");
    ASSERT_FALSE(definitions);
    EXPECT_EQ(definitions.ErrorMessage(), std::string("test.json: ") + GetParam().message);
}

// Places are written as a path with indexes from zero: of two achievements named "A" the second is
// blamed, as achievements[1].name. 1e999 is too large for a double, so reading the JSON already
// fails and no path is given. 18446744073709551615 is 2^64 - 1, which is valid JSON but does not
// fit a signed 64-bit integer, so the target's own check must refuse it. In KeyWithANewline the
// raw string leaves \n to JSON, so the key holds a real line break, which the message shows
// escaped.
INSTANTIATE_TEST_SUITE_P(
    Documents, ServicesDefinitionsRejects,
    ::testing::Values(
        BadDocument{"NotAnObject", "[]", "must be an object"},
        BadDocument{"MissingIdentifier", "{}", "mobileApplicationId: must be a non-empty text"},
        BadDocument{"EmptyIdentifier", R"({"mobileApplicationId": ""})", "mobileApplicationId: must be a non-empty text"},
        BadDocument{"NumericIdentifier", R"({"mobileApplicationId": 12})", "mobileApplicationId: must be a non-empty text"},
        BadDocument{"UnknownField", R"({"mobileApplicationId": "1", "achievement": []})", "achievement: is not a known field"},
        BadDocument{"AchievementsNotAList", R"({"mobileApplicationId": "1", "achievements": {}})",
                    "achievements: must be a list"},
        BadDocument{"AchievementNotAnObject", R"({"mobileApplicationId": "1", "achievements": ["A"]})",
                    "achievements[0]: must be an object"},
        BadDocument{"AchievementWithoutName", R"({"mobileApplicationId": "1", "achievements": [{"name": "A"}, {}]})",
                    "achievements[1].name: must be a non-empty text"},
        BadDocument{"AchievementTwice", R"({"mobileApplicationId": "1", "achievements": [{"name": "A"}, {"name": "A"}]})",
                    "achievements[1].name: \"A\" is defined twice"},
        BadDocument{"UnknownKind", R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "bits"}]})",
                    "achievements[0].kind: must be \"simple\" or \"count\""},
        BadDocument{"CountWithoutTarget", R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "count"}]})",
                    "achievements[0].target: must be a positive whole number"},
        BadDocument{"CountWithZeroTarget",
                    R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "count", "target": 0}]})",
                    "achievements[0].target: must be a positive whole number"},
        BadDocument{"CountWithFractionTarget",
                    R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "count", "target": 1.5}]})",
                    "achievements[0].target: must be a positive whole number"},
        BadDocument{"TargetOnSimple", R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "target": 3}]})",
                    "achievements[0].target: is only for achievements of kind \"count\""},
        BadDocument{"MisspeltAchievementField", R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kinds": "count"}]})",
                    "achievements[0].kinds: is not a known field"},
        BadDocument{"LeaderboardTwice", R"({"mobileApplicationId": "1", "leaderboards": [{"name": "L"}, {"name": "L"}]})",
                    "leaderboards[1].name: \"L\" is defined twice"},
        BadDocument{"TargetBeyondADouble",
                    R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "count", "target": 1e999}]})",
                    "is not valid JSON: number overflow parsing '1e999'"},
        BadDocument{"TargetBeyondAWholeNumber",
                    R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": "count", "target": 18446744073709551615}]})",
                    "achievements[0].target: must be a positive whole number"},
        BadDocument{"KeyWithANewline", R"({"mobileApplicationId": "1", "x\nbad": 1})", "x\\nbad: is not a known field"},
        BadDocument{"KindNotText", R"({"mobileApplicationId": "1", "achievements": [{"name": "A", "kind": 3}]})",
                    "achievements[0].kind: must be \"simple\" or \"count\""},
        BadDocument{"LeaderboardField", R"({"mobileApplicationId": "1", "leaderboards": [{"name": "L", "order": 1}]})",
                    "leaderboards[0].order: is not a known field"}),
    [](const ::testing::TestParamInfo<BadDocument>& row) { return std::string(row.param.name); });

// The text stops after a colon, where a value must follow. Only the start of the message is
// compared, since the rest is the JSON reader's own wording.
TEST(ServicesDefinitions, NotJsonNamesTheSource) {
    const auto definitions = ServicesDefinitions::Parse("{ \"mobileApplicationId\": ", "broken.json");
    ASSERT_FALSE(definitions);
    EXPECT_TRUE(definitions.ErrorMessage().starts_with("broken.json: is not valid JSON: ")) << definitions.ErrorMessage();
}

TEST(ServicesDefinitions, MissingFileNamesIt) {
    const ScratchFolder folder;
    const auto file = folder.Path() / "services.json";
    const auto definitions = ServicesDefinitions::LoadFile(file);
    ASSERT_FALSE(definitions);
    // With no second argument, LoadFile names the file in its errors by the path it was given.
    EXPECT_EQ(definitions.ErrorMessage(), file.string() + ": is missing");
}

TEST(ServicesDefinitions, AFolderInPlaceOfTheFileIsRefused) {
    const ScratchFolder folder;
    const auto file = folder.Path() / "services.json";
    std::filesystem::create_directory(file);
    // The second argument takes the place of the path in messages, so the error below shows the
    // short name and not the scratch folder.
    const auto definitions = ServicesDefinitions::LoadFile(file, "content/platform/services.json");
    ASSERT_FALSE(definitions);
    EXPECT_EQ(definitions.ErrorMessage(), "content/platform/services.json: is not a regular file");
}

TEST(ServicesDefinitions, LoadFileReadsTheFile) {
    const ScratchFolder folder;
    const auto file = folder.Path() / "services.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFile opens it.
    std::ofstream(file) << R"({ "mobileApplicationId": "9", "leaderboards": [ { "name": "Level1" } ] })";
    const auto definitions = ServicesDefinitions::LoadFile(file);
    ASSERT_TRUE(definitions) << definitions.ErrorMessage();
    EXPECT_EQ(definitions->MobileApplicationId(), "9");
    EXPECT_TRUE(definitions->HasLeaderboard("Level1"));
}

// The game's own file: every level the menu can show has a leaderboard and an achievement, and
// free mode has its achievement.
TEST(ServicesDefinitions, TheGamesFileDefinesWhatTheGameUses) {
    const auto definitions = ServicesDefinitions::LoadFile(ContentFolder() / "platform" / "services.json");
    ASSERT_TRUE(definitions) << definitions.ErrorMessage();
    EXPECT_FALSE(definitions->MobileApplicationId().empty());
    ASSERT_NE(definitions->FindAchievement("FreemodePaint"), nullptr);
    EXPECT_EQ(definitions->FindAchievement("FreemodePaint")->kind, AchievementKind::Simple);
    // The bound is fixed at 12, so a level added later is checked only once it is raised. The
    // EXPECTs let one run report each missing name.
    for (int level = 1; level <= 12; ++level) {
        const std::string name = "Level" + std::to_string(level);
        EXPECT_TRUE(definitions->HasLeaderboard(name)) << name;
        EXPECT_NE(definitions->FindAchievement(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace ballpoint
