/*
 * Checks what the settings store writes to settings.db and reads back. Many tests change a store
 * in an inner block, flush it and let it close, then open a second store on the same folder, so
 * the values must have come from the file. Changes wait in memory until Flush, and a flush that
 * fails under a WriteLock leaves them waiting for the next one. Other tests cover refused values,
 * several openers at once and folders in which no store can be opened.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/OpenStore.h"
#include "tests/engine/settings/TemporaryFolder.h"
#include "tests/engine/settings/WriteLock.h"
#include "tests/support/AtTheSameMoment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace ballpoint {
namespace {

// One case: name becomes the suffix of the test's name, and the type held in value decides which
// setter and getter are used.
struct RoundTripRow {
    const char* name;
    std::string key;
    SettingsValue value;
};

// GoogleTest finds this by the row's type and prints the name in place of the raw bytes.
void PrintTo(const RoundTripRow& row, std::ostream* out) { *out << row.name; }

void Store(SettingsStore& store, const std::string& key, const SettingsValue& value) {
    if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    if (const float* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

void ExpectHolds(const SettingsStore& store, const std::string& key, const SettingsValue& value) {
    ASSERT_TRUE(store.HasKey(key));
    if (const int* number = std::get_if<int>(&value)) {
        // Flipping the lowest bit gives a default that differs from the expected value, 1 for 0
        // and -41 for -42, so a key that isn't held as an int cannot pass.
        EXPECT_EQ(store.GetInt(key, *number ^ 1), *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        const float read = store.GetFloat(key, 12345.0f);
        // Compared as bits because -0.0f == 0.0f, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(*real)) << read;
    } else {
        EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(value));
    }
}

class SettingsStoreRoundTrip : public testing::TestWithParam<RoundTripRow> {};

TEST_P(SettingsStoreRoundTrip, ValueSurvivesReopening) {
    const TemporaryFolder folder;
    {
        const auto store = OpenStore(folder.Path());
        Store(*store, GetParam().key, GetParam().value);
        ASSERT_TRUE(store->Flush().Ok());
    }
    const auto reopened = OpenStore(folder.Path());
    ExpectHolds(*reopened, GetParam().key, GetParam().value);
}

using Limits = std::numeric_limits<float>;

// The values sit at the edges of their types. The literal in TextUtf8 is split after \x9F because
// the e that follows would be read as another hex digit. TextEmbeddedNul passes its length, 3,
// since the string would otherwise end at the NUL. Row names must be unique and made of letters,
// digits or underscores, as they become part of test names.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreRoundTrip,
    testing::Values(
        RoundTripRow{"IntZero", "level", 0}, RoundTripRow{"IntNegative", "level", -42},
        RoundTripRow{"IntMax", "level", std::numeric_limits<int>::max()},
        RoundTripRow{"IntMin", "level", std::numeric_limits<int>::min()},
        RoundTripRow{"FloatFraction", "volume", 0.1f}, RoundTripRow{"FloatWhole", "volume", 2.0f},
        RoundTripRow{"FloatNegativeZero", "volume", -0.0f},
        RoundTripRow{"FloatSubnormal", "volume", Limits::denorm_min()},
        RoundTripRow{"FloatMax", "volume", Limits::max()}, RoundTripRow{"FloatLowest", "volume", Limits::lowest()},
        RoundTripRow{"TextEmpty", "name", std::string()},
        RoundTripRow{"TextUtf8", "name", std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x8E\xA8")},
        RoundTripRow{"TextQuotes", "name", std::string("'); DROP TABLE settings; --")},
        RoundTripRow{"TextEmbeddedNul", "name", std::string("a\0b", 3)},
        RoundTripRow{"TextLong", "name", std::string(200000, 'x')},
        RoundTripRow{"KeyEmpty", "", 1},
        RoundTripRow{"KeyUtf8AndQuotes", "Level \"1\" \xE2\x9C\x93 ' OR 1=1", 1}),
    [](const auto& row) { return std::string(row.param.name); });

// A volume of NaN or infinity would reach the mixer; the store keeps the last finite value.
TEST(SettingsStoreFile, FloatsThatAreNotFiniteAreRefused) {
    const TemporaryFolder folder;
    const LogCapture log;
    {
        const auto store = OpenStore(folder.Path());
        store->SetFloat("volume", 0.5f);
        for (const float bad : {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()}) store->SetFloat("volume", bad);
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        ASSERT_TRUE(store->Flush().Ok());
    }
    EXPECT_EQ(OpenStore(folder.Path())->GetFloat("volume"), 0.5f);
    // One line each for infinity, minus infinity and NaN; the finite value, the flush and the
    // reopening add none.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(SettingsStoreFile, FilePathIsInTheFolder) {
    const TemporaryFolder folder;
    // Neither folder exists yet: opening creates both, and the file too, before anything is
    // flushed.
    const auto store = OpenStore(folder.Path() / "nested" / "deeper");
    EXPECT_EQ(store->FilePath(), folder.Path() / "nested" / "deeper" / "settings.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(store->FilePath()));
}

TEST(SettingsStoreFile, TypeReplacementPersists) {
    const TemporaryFolder folder;
    {
        const auto store = OpenStore(folder.Path());
        store->SetInt("key", 1);
        ASSERT_TRUE(store->Flush().Ok());
        // The int is already in the file, so the next flush has to replace a stored value together
        // with its type. Afterwards GetInt finds no int and returns its default, -1.
        store->SetString("key", "one");
        ASSERT_TRUE(store->Flush().Ok());
    }
    const auto reopened = OpenStore(folder.Path());
    EXPECT_EQ(reopened->GetInt("key", -1), -1);
    EXPECT_EQ(reopened->GetString("key"), "one");
}

TEST(SettingsStoreFile, DeletesPersist) {
    const TemporaryFolder folder;
    {
        const auto store = OpenStore(folder.Path());
        store->SetInt("kept", 1);
        store->SetInt("deleted", 2);
        store->SetInt("setAndDeletedBeforeFlush", 3);
        // This key goes before it was ever flushed, while "deleted" is in the file by the time it
        // goes; both deletes must hold.
        store->DeleteKey("setAndDeletedBeforeFlush");
        ASSERT_TRUE(store->Flush().Ok());
        store->DeleteKey("deleted");
        ASSERT_TRUE(store->Flush().Ok());
    }
    const auto reopened = OpenStore(folder.Path());
    EXPECT_TRUE(reopened->HasKey("kept"));
    EXPECT_FALSE(reopened->HasKey("deleted"));
    EXPECT_FALSE(reopened->HasKey("setAndDeletedBeforeFlush"));
}

TEST(SettingsStoreFile, DeleteAllPersistsWithTheSetsThatFollowIt) {
    const TemporaryFolder folder;
    {
        const auto store = OpenStore(folder.Path());
        store->SetInt("old", 1);
        store->SetInt("reborn", 2);
        ASSERT_TRUE(store->Flush().Ok());
        // The order counts: a flush that cleared the file after writing the sets would lose
        // "reborn" and "new", and one that skipped the clearing would keep "old".
        store->DeleteAll();
        store->SetInt("reborn", 3);
        store->SetInt("new", 4);
        ASSERT_TRUE(store->Flush().Ok());
    }
    const auto reopened = OpenStore(folder.Path());
    EXPECT_FALSE(reopened->HasKey("old"));
    EXPECT_EQ(reopened->GetInt("reborn"), 3);
    EXPECT_EQ(reopened->GetInt("new"), 4);
}

TEST(SettingsStoreFile, NothingReachesTheFileBeforeFlush) {
    const TemporaryFolder folder;
    const auto writer = OpenStore(folder.Path());
    writer->SetInt("stored", 1);
    ASSERT_TRUE(writer->Flush().Ok());
    writer->SetInt("stored", 2);
    writer->SetInt("pending", 3);
    // Drops the values 2 and 3 that are still waiting, yet the reader below must find "stored" as
    // 1, its last flushed value.
    writer->DeleteAll();
    writer->SetInt("after", 4);
    {
        const auto reader = OpenStore(folder.Path());
        EXPECT_EQ(reader->GetInt("stored"), 1);
        EXPECT_FALSE(reader->HasKey("pending"));
        EXPECT_FALSE(reader->HasKey("after"));
    }
    ASSERT_TRUE(writer->Flush().Ok());
    const auto reader = OpenStore(folder.Path());
    EXPECT_FALSE(reader->HasKey("stored"));
    EXPECT_EQ(reader->GetInt("after"), 4);
}

TEST(SettingsStoreFile, FailedFlushNamesTheFileAndKeepsTheChangesPending) {
    const TemporaryFolder folder;
    const auto store = OpenStore(folder.Path());
    store->SetInt("kept", 1);
    store->SetInt("deleted", 2);
    ASSERT_TRUE(store->Flush().Ok());
    // A changed value and a deleted key, so both kinds of change have to survive the failed
    // flushes.
    store->SetInt("kept", 5);
    store->DeleteKey("deleted");
    {
        const WriteLock lock(store->FilePath());
        const Result<void> flushed = store->Flush();
        ASSERT_FALSE(flushed.Ok());
        EXPECT_NE(flushed.ErrorMessage().find(store->FilePath().string()), std::string::npos)
            << flushed.ErrorMessage();
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(store->GetInt("kept"), 5);
        // A second failure must not lose the changes either; the flush after this block writes
        // them without their being made again.
        EXPECT_FALSE(store->Flush().Ok());
    }
    ASSERT_TRUE(store->Flush().Ok());
    EXPECT_FALSE(store->HasPendingChanges());
    const auto reopened = OpenStore(folder.Path());
    EXPECT_EQ(reopened->GetInt("kept"), 5);
    EXPECT_FALSE(reopened->HasKey("deleted"));
}

// Two copies of the game started at once on a fresh data folder: one creates the file while the
// others open it, and each waits for the other's lock instead of failing or moving the file aside.
TEST(SettingsStoreFile, OpenersAtTheSameMomentAllGetTheFile) {
    // The race is in creating the file, so each round needs a fresh folder, and repeating it gives
    // a bad interleaving more chances to appear.
    for (int round = 0; round < 20; ++round) {
        const TemporaryFolder folder;
        // Four openers each return their error message, or an empty string on success, and the
        // results are checked once they are all in.
        const std::vector<std::string> failures = AtTheSameMoment(4, [&] {
            const Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenInFolder(folder.Path());
            return store ? std::string() : store.ErrorMessage();
        });
        for (const std::string& failure : failures) ASSERT_EQ(failure, "") << "round " << round;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_EQ(entry.path().string().find(".unreadable-"), std::string::npos) << entry.path();
        }
    }
}

struct BadFolderRow {
    const char* name;
    const char* folder;
};

void PrintTo(const BadFolderRow& row, std::ostream* out) { *out << row.name; }

class SettingsStoreBadFolder : public testing::TestWithParam<BadFolderRow> {};

// Running as root defeats permission bits, so the folder is made impossible by a regular file.
TEST_P(SettingsStoreBadFolder, GivesAnErrorNamingTheFolder) {
    const TemporaryFolder root;
    WriteFileBytes(root.Path() / "plain-file", "not a folder");
    // A folder takes the name of the store's file, so the folder above it is usable but its
    // settings.db cannot be opened as a file.
    std::filesystem::create_directories(root.Path() / "settings.db-holder" / "settings.db");
    const std::filesystem::path folder = root.Path() / GetParam().folder;

    const Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenInFolder(folder);
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.ErrorMessage().find(folder.string()), std::string::npos) << store.ErrorMessage();
}

// The first two rows fail at the folder and the third at the file inside it, yet the message has
// to contain the folder's path in all three.
INSTANTIATE_TEST_SUITE_P(Folders, SettingsStoreBadFolder,
                         testing::Values(BadFolderRow{"UnderARegularFile", "plain-file/sub"},
                                         BadFolderRow{"IsARegularFile", "plain-file"},
                                         BadFolderRow{"FileNameTakenByAFolder", "settings.db-holder"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ballpoint
