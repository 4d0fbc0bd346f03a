/*
 * Checks which changes to a content folder alter its fingerprint. Each case starts from a fresh
 * two-file folder, takes the number, writes one file and compares again. A folder that cannot be
 * listed must give an error and not a number.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentFingerprint.h"
#include "tests/engine/content/ContentFolder.h"

namespace ballpoint {
namespace {

std::uint64_t Fingerprint(const ContentFolder& folder) {
    auto fingerprint = ContentFingerprint::Of(folder.Root());
    EXPECT_TRUE(fingerprint) << fingerprint.ErrorMessage();
    // Returns 0 after a failure so that the caller can go on; the expectation above has already
    // failed the test.
    return fingerprint ? fingerprint.Value() : 0;
}

// What a recorded game depends on changes the number; what it does not, does not.
TEST(ContentFingerprintTest, ChangesWithWhatTheGameReadsAndOnlyWithThat) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        bool changes;
    };
    // In the third case the name and text join to "scenes/Level1.json{\"objects\": []}", the same
    // characters as the existing file's name and text. The fingerprint must still tell where a
    // name ends.
    const Case cases[] = {
        {"a byte of a scene", "scenes/Level1.json", "{\"objects\": [1]}", true},
        {"a new prefab", "prefabs/Piece.json", "{}", true},
        {"a file whose name and text run on like another file's", "scenes/Level1.jso", "n{\"objects\": []}", true},
        {"a recorded game", "replays/Level1.input", "BPIR", false},
        {"a note for people", "README.md", "# Notes", false},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps an earlier change out of the next comparison.
        ContentFolder folder;
        folder.Write("build.json", "{\"scenes\": [\"Level1\"]}");
        folder.Write("scenes/Level1.json", "{\"objects\": []}");
        const std::uint64_t before = Fingerprint(folder);
        EXPECT_EQ(Fingerprint(folder), before) << "the same folder, the same number";
        folder.Write(c.path, c.text);
        EXPECT_EQ(Fingerprint(folder) != before, c.changes) << c.name;
    }
}

TEST(ContentFingerprintTest, AFolderThatCannotBeListedIsAnError) {
    const auto missing = std::filesystem::temp_directory_path() / "ballpoint-no-such-content";
    auto fingerprint = ContentFingerprint::Of(missing);
    ASSERT_FALSE(fingerprint);
    EXPECT_NE(fingerprint.ErrorMessage().find(missing.string() + ": cannot be listed"), std::string::npos)
        << fingerprint.ErrorMessage();
}

}  // namespace
}  // namespace ballpoint
