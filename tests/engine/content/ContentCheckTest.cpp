/*
 * Runs the content check over small temporary folders and compares its exit status and printed
 * report. The shared test assets form a valid base, and each test adds good or faulty files to it,
 * so the expected file counts include those four assets. The last test covers the related search
 * for registered component types that no scene or prefab holds. Changing what WriteTestAssets
 * writes changes the counts expected here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentUsage.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

// Splits at newlines and drops them, so the final newline of a report adds no empty line to the
// result.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ContentCheck, AValidFolderPassesWithASummary) {
    ContentFolder folder;
    WriteTestAssets(folder);
    folder.Write("build.json", R"({"scenes": ["Start"]})");
    folder.Write("scenes/Start.json", R"({"objects": [{"prefab": "prefabs/Piece.json"}]})");
    folder.Write("README.md", "Not content: ignored.");
    // Sound files are loaded by the check, so this one must be a real one.
    std::filesystem::create_directories(folder.Root() / "sounds");
    ASSERT_TRUE(AudioClip("click", std::vector<float>(64, 0.0f), 1, 8000).Save(folder.Root() / "sounds/click.wav"));
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(folder.Root(), out), 0);
    // The seven are the four files of WriteTestAssets, build.json, Start.json and click.wav.
    // README.md is not counted.
    EXPECT_EQ(out.str(), "content check: 7 files, 0 errors\n");
}

TEST(ContentCheck, EveryFaultyFileGetsItsLineAndTheStatusFails) {
    ContentFolder folder;
    WriteTestAssets(folder);
    folder.Write("build.json", R"({"scenes": ["Start", "Menu"]})");
    // This scene has no fault of its own, only an instance of a broken prefab. The report must
    // blame the prefab once and not repeat the fault for the scene.
    folder.Write("scenes/Start.json", R"({"objects": [{"prefab": "prefabs/Broken.json"}]})");
    folder.Write("prefabs/Broken.json", R"({"root": {"name": "Broken", "layer": "Water"}})");
    // JSON true is not taken as the number 1, so this counts as a wrong type.
    folder.Write("data/levels/Level2.json", R"({"type": "LevelData", "fields": {"level": true}})");
    folder.Write("data/notes.txt", "stray");
    folder.Write("platform/definitions.json", "{\"achievements\": [");
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(folder.Root(), out), 1);
    // ElementsAre demands exactly these lines in this order, which follows the file paths. The
    // count of 10 is the four test assets plus the six files written above; the stray notes.txt
    // counts as a file and as an error. The JSON parser words the rest of its own line, so only
    // its start is compared.
    EXPECT_THAT(
        Lines(out.str()),
        ElementsAre("content/build.json: scenes[1]: scene \"Menu\" has no file scenes/Menu.json",
                    "content/data/levels/Level2.json: LevelData: field \"level\": expected a whole number from "
                    "-2147483648 to 2147483647",
                    "content/data/notes.txt: not a .json file in a folder of content files",
                    ::testing::StartsWith("content/platform/definitions.json: not valid JSON: parse error at line 1"),
                    "content/prefabs/Broken.json: Broken: field \"layer\": unknown layer \"Water\"",
                    "content check: 10 files, 5 errors"));
}

TEST(ContentCheck, AMissingFolderFails) {
    std::ostringstream out;
    // The message starts with the path as it was passed in, so the user sees which folder was
    // looked for.
    EXPECT_EQ(RunContentCheck("/nonexistent/ballpoint/content", out), 1);
    EXPECT_THAT(out.str(), ::testing::StartsWith("/nonexistent/ballpoint/content: no content folder there"));
}

// A type counts as held when any scene or prefab holds it, through prefab instances too.
TEST(ContentUsage, ListsTheRegisteredTypesThatNoSceneOrPrefabHolds) {
    ContentFolder folder;
    folder.Write("prefabs/Inner.json", R"({"root": {"name": "Inner", "components": [{"type": "Receiver"}]}})");
    folder.Write("prefabs/Outer.json", R"({"root": {"name": "Outer", "children": [{"prefab": "prefabs/Inner.json"}]}})");
    folder.Write("scenes/Start.json", R"({"objects": [{"name": "A", "components": [{"type": "TestDerived"}]}]})");
    // Receiver sits only in the Inner prefab, which Outer instantiates, and TestDerived only in
    // the scene. Probe and EveryKind are registered but appear in none of these files.
    const auto unheld = ComponentTypesNoContentHolds(folder.Root());
    ASSERT_TRUE(unheld) << unheld.ErrorMessage();
    const auto listed = [&](const char* type) {
        return std::find(unheld.Value().begin(), unheld.Value().end(), type) != unheld.Value().end();
    };
    EXPECT_FALSE(listed("Receiver"));
    EXPECT_FALSE(listed("TestDerived"));
    EXPECT_TRUE(listed("Probe"));
    EXPECT_TRUE(listed("EveryKind"));
    EXPECT_TRUE(std::is_sorted(unheld.Value().begin(), unheld.Value().end()));

    // One file that cannot be read as content turns the whole answer into an error naming that
    // file. A partial list would wrongly report types that the broken file may hold.
    folder.Write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "NoSuchType"}]}]})");
    const auto broken = ComponentTypesNoContentHolds(folder.Root());
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.ErrorMessage().find("Broken.json"), std::string::npos) << broken.ErrorMessage();
}

}  // namespace
}  // namespace ballpoint
