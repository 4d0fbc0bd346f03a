/*
 * Checks how opening a store copes with a settings.db it cannot use. A file that can't be read as
 * a settings file is moved aside with its bytes intact, one warning is logged and an empty store
 * takes its place, while a bad row in a good file costs that row alone. The bad files come from
 * raw bytes, from SQL run directly through SQLite, or from damage to a file the store wrote.
 * Reopening then shows that the recovery lasts.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/OpenStore.h"
#include "tests/engine/settings/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace ballpoint {
namespace {

// Start of the names given to moved files; what follows it differs between recoveries in the same
// folder.
constexpr const char* ASIDE_PREFIX = "settings.db.unreadable-";

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(ASIDE_PREFIX)) found.push_back(entry.path());
    }
    return found;
}

void CreateDatabase(const std::filesystem::path& file, const char* script) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    // EXPECT rather than ASSERT, so a failed script still reaches the close below.
    EXPECT_EQ(sqlite3_exec(database, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// A settings file of several pages, as the store itself leaves it.
std::string RealSettingsFile() {
    const TemporaryFolder folder;
    {
        const auto store = OpenStore(folder.Path());
        // 400 values of 100 characters are 40000 bytes, more than the 8 pages of 4096 bytes
        // (32768) checked below; the cases that cut or overwrite the file need that room.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        EXPECT_TRUE(store->Flush().Ok());
    }
    const std::string bytes = ReadFileBytes(folder.Path() / "settings.db");
    EXPECT_GT(bytes.size(), 8u * 4096u);
    return bytes;
}

// One kind of bad file; write puts it at the given path before the store is opened.
struct BadFileRow {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
};

void PrintTo(const BadFileRow& row, std::ostream* out) { *out << row.name; }

class SettingsStoreUnreadableFile : public testing::TestWithParam<BadFileRow> {};

TEST_P(SettingsStoreUnreadableFile, IsMovedAsideAndTheStoreStartsEmpty) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.db";
    GetParam().write(file);
    const std::string badBytes = ReadFileBytes(file);
    // An empty file is taken for a fresh store, so a case that wrote nothing would not test
    // recovery.
    ASSERT_FALSE(badBytes.empty());

    LogCapture log;
    const auto store = OpenStore(folder.Path());
    // Several bad files hold "volume", and those made from a real settings file held "key1";
    // neither may turn up in the fresh store.
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_FALSE(store->HasKey("key1"));

    const std::vector<std::filesystem::path> aside = MovedAside(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileBytes(aside[0]), badBytes);
    const std::vector<LogLine> lines = log.Lines();
    // A single warning has to name both the old path and the new one, so the moved file can be
    // found.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(aside[0].string()), std::string::npos) << lines[0].text;

    // The fresh file is a working store.
    store->SetInt("volume", 3);
    ASSERT_TRUE(store->Flush().Ok());
    log.Clear();
    const auto reopened = OpenStore(folder.Path());
    EXPECT_EQ(reopened->GetInt("volume"), 3);
    EXPECT_TRUE(log.Lines().empty());
    // Still the one file from the first open: the fresh file was not moved in its turn.
    EXPECT_EQ(MovedAside(folder.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsStoreUnreadableFile,
    testing::Values(
        BadFileRow{"RandomBytes",
                   [](const std::filesystem::path& file) {
                       // The fixed seed gives the same bytes on every run.
                       std::mt19937 random(7);
                       std::string bytes(16384, '\0');
                       for (char& byte : bytes) byte = static_cast<char>(random());
                       WriteFileBytes(file, bytes);
                   }},
        BadFileRow{"ShortText", [](const std::filesystem::path& file) { WriteFileBytes(file, "volume=3\n"); }},
        BadFileRow{"AnotherDatabase",
                   [](const std::filesystem::path& file) {
                       // A valid database, but without a settings table.
                       CreateDatabase(file, "CREATE TABLE scores (name TEXT, points INTEGER);"
                                            "INSERT INTO scores VALUES ('volume', 3);");
                   }},
        BadFileRow{"SettingsTableOfAnotherShape",
                   [](const std::filesystem::path& file) {
                       // This settings table lacks the kind column.
                       CreateDatabase(file, "CREATE TABLE settings (key TEXT PRIMARY KEY, value);"
                                            "INSERT INTO settings VALUES ('volume', 3);");
                   }},
        BadFileRow{"AnotherProgramsFileWithTheSameLayout",
                   [](const std::filesystem::path& file) {
                       // The table is laid out like the one the bad-row tests expect to stay in
                       // place, so the application id is what marks this file as foreign.
                       CreateDatabase(file, "PRAGMA application_id = 1234;"
                                            "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, kind INTEGER "
                                            "NOT NULL, value) WITHOUT ROWID;"
                                            "INSERT INTO settings VALUES ('volume', 0, 3);");
                   }},
        BadFileRow{"TruncatedToHalf",
                   [](const std::filesystem::path& file) {
                       // The beginning stays intact and the later pages are missing. The next case
                       // goes further and keeps 100 bytes, the length of SQLite's file header.
                       const std::string bytes = RealSettingsFile();
                       WriteFileBytes(file, bytes.substr(0, bytes.size() / 2));
                   }},
        BadFileRow{"TruncatedToTheHeader",
                   [](const std::filesystem::path& file) { WriteFileBytes(file, RealSettingsFile().substr(0, 100)); }},
        BadFileRow{"OverwrittenPage", [](const std::filesystem::path& file) {
                       std::string bytes = RealSettingsFile();
                       // Overwrites bytes 12288 to 16383, the fourth page. The header and the
                       // file's length stay right, so the damage shows up when that page is read.
                       bytes.replace(3 * 4096, 4096, std::string(4096, '\xA5'));
                       WriteFileBytes(file, bytes);
                   }}),
    [](const auto& row) { return std::string(row.param.name); });

struct BadRowRow {
    const char* name;
    const char* insert;  // one bad row beside the good "Level1"
};

void PrintTo(const BadRowRow& row, std::ostream* out) { *out << row.name; }

class SettingsStoreBadRow : public testing::TestWithParam<BadRowRow> {};

// One bad value costs that setting alone: the rest of the progress stays, the file stays in place,
// and the next flush deletes the row so it is not reported again.
TEST_P(SettingsStoreBadRow, IsDroppedAloneAndLogged) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.db";
    // Written with SQL so that the table can hold rows the store's typed setters have no way to
    // write.
    CreateDatabase(file, (std::string("CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, "
                                      "value) WITHOUT ROWID; INSERT INTO settings VALUES ('Level1', 0, 1);") +
                          GetParam().insert)
                             .c_str());
    LogCapture log;
    {
        const auto store = OpenStore(folder.Path());
        EXPECT_EQ(store->GetInt("Level1"), 1);
        EXPECT_FALSE(store->HasKey("volume"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find("\"volume\""), std::string::npos) << log.Lines()[0].text;
        EXPECT_TRUE(MovedAside(folder.Path()).empty());
        // The test itself has changed nothing, so this flush has to carry the removal of the bad
        // row; the silent second open shows that it did.
        ASSERT_TRUE(store->Flush().Ok());
    }
    log.Clear();
    const auto reopened = OpenStore(folder.Path());
    EXPECT_EQ(reopened->GetInt("Level1"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// Kind 0 is an int and kind 1 a float. 10000000000 is above the int limit of 2147483647, 1e300
// fits SQLite's double but not a float, which ends near 3.4e38, and 9e999 is too large even for a
// double and becomes infinity. SQLite turns NaN into NULL, hence the last row.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsStoreBadRow,
    testing::Values(BadRowRow{"ValueOfTheWrongKind", "INSERT INTO settings VALUES ('volume', 1, 'loud');"},
                    BadRowRow{"UnknownKind", "INSERT INTO settings VALUES ('volume', 9, 3);"},
                    BadRowRow{"IntegerBeyondInt", "INSERT INTO settings VALUES ('volume', 0, 10000000000);"},
                    BadRowRow{"FloatBeyondAFloat", "INSERT INTO settings VALUES ('volume', 1, 1e300);"},
                    BadRowRow{"Infinity", "INSERT INTO settings VALUES ('volume', 1, 9e999);"},
                    BadRowRow{"NaNStoredAsNull", "INSERT INTO settings VALUES ('volume', 1, NULL);"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsStoreRecovery, RepeatedRecoveriesPickNewNames) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.db";
    const LogCapture log;
    for (int round = 0; round < 3; ++round) {
        WriteFileBytes(file, "bad " + std::to_string(round));
        // The returned store closes at the end of this statement, before the next round overwrites
        // the fresh file with bad bytes.
        OpenStore(folder.Path());
    }
    std::vector<std::string> contents;
    for (const auto& path : MovedAside(folder.Path())) contents.push_back(ReadFileBytes(path));
    // Directories are listed in no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad 0", "bad 1", "bad 2"}));
}

TEST(SettingsStoreRecovery, EmptyFileIsAFreshStoreNotAnUnreadableOne) {
    const TemporaryFolder folder;
    // SQLite takes a file of zero bytes for an empty database, so there is nothing to keep and
    // nothing to warn about.
    WriteFileBytes(folder.Path() / "settings.db", "");
    const LogCapture log;
    const auto store = OpenStore(folder.Path());
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    EXPECT_TRUE(log.Lines().empty());
    store->SetInt("volume", 3);
    ASSERT_TRUE(store->Flush().Ok());
    EXPECT_EQ(OpenStore(folder.Path())->GetInt("volume"), 3);
}

}  // namespace
}  // namespace ballpoint
