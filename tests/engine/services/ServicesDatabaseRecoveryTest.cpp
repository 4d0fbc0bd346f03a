/*
 * Checks what opening a data folder does with a services.db it cannot use, and with one that
 * merely lacks the application id. Each parameter row writes a different unusable file; the shared
 * test then opens the folder, finds the old bytes under another name and uses the new database in
 * its place. Realistic damage is made by building a genuine database and changing its bytes. Files
 * are compared byte for byte, so a single changed header field would show.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/ServicesDatabase.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"

namespace ballpoint {
namespace {

// A file that cannot be opened gives an empty string, which is why the tests check that it is not
// empty before comparing.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void RunSql(const std::filesystem::path& file, const char* script) {
    sqlite3* database = nullptr;
    // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper; the
    // calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// Lists the databases that were set aside. SQLite's -wal and -shm companions are left out, so that
// one database counts once even when its companions moved with it.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("services.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A services database of several pages with a score in it, as the backend leaves it.
std::string RealServicesFile() {
    const ScratchFolder folder;
    {
        auto database = ServicesDatabase::OpenInFolder(folder.Path());
        EXPECT_TRUE(database) << database.ErrorMessage();
        EXPECT_TRUE(database.Value()->StoreDefinitions(TestDefinitions()));
        // The 300 users with long names make the file grow over several pages, so that the rows
        // below have a third page to overwrite and a second half to cut off.
        for (std::uint64_t id = 1; id <= 300; ++id) {
            EXPECT_TRUE(database.Value()->AddUser({id, std::string(60, 'a')}));
            EXPECT_TRUE(database.Value()->WriteEntry("Level1", id, static_cast<std::int64_t>(id), "", false, 0));
        }
    }
    // Recent writes may still be in the write-ahead log. The checkpoint moves them into the main
    // file, the only one whose bytes are returned.
    RunSql(folder.Path() / ServicesDatabase::FILE_NAME, "PRAGMA wal_checkpoint(TRUNCATE)");
    return ReadBytes(folder.Path() / ServicesDatabase::FILE_NAME);
}

struct UnusableFile {
    const char* name;
    // Writes the unusable file at the given path, where the test expects it to be nonempty.
    std::function<void(const std::filesystem::path&)> write;
};

// GoogleTest finds this by name and prints the row's name instead of the raw bytes of the struct.
void PrintTo(const UnusableFile& row, std::ostream* out) { *out << row.name; }

class ServicesDatabaseUnusableFile : public ::testing::TestWithParam<UnusableFile> {};

// Nothing is written into a file that is not ours: it moves aside as it was and a new one starts.
TEST_P(ServicesDatabaseUnusableFile, IsMovedAsideUntouched) {
    const ScratchFolder folder;
    const auto file = folder.Path() / ServicesDatabase::FILE_NAME;
    GetParam().write(file);
    const std::string before = ReadBytes(file);
    ASSERT_FALSE(before.empty());

    // Looking without the right to create must fail and leave the file exactly as it was, with no
    // move either.
    const auto looked = ServicesDatabase::OpenExisting(folder.Path());
    EXPECT_FALSE(looked);
    EXPECT_EQ(ReadBytes(file), before);

    // Capturing begins only now, so the single expected line belongs to the opening that moves the
    // file.
    LogCapture log;
    auto database = ServicesDatabase::OpenInFolder(folder.Path());
    ASSERT_TRUE(database) << database.ErrorMessage();
    const auto aside = MovedAside(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), before);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The warning names the new path, so a player can find the old file again.
    EXPECT_NE(log.Lines()[0].text.find(aside[0].string()), std::string::npos) << log.Lines()[0].text;

    ASSERT_TRUE(database.Value()->StoreDefinitions(TestDefinitions()));
    ASSERT_TRUE(database.Value()->AddUser({5, "Ada"}));
    ASSERT_TRUE(database.Value()->WriteEntry("Level1", 5, 40, "", false, 0));
    // Closes the database before it is reopened, so the entry must come from the file.
    database.Value().reset();
    auto reopened = ServicesDatabase::OpenExisting(folder.Path());
    ASSERT_TRUE(reopened) << reopened.ErrorMessage();
    EXPECT_EQ(reopened.Value()->ReadEntries("Level1", 5, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top)
                  ->entries.size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ServicesDatabaseUnusableFile,
    ::testing::Values(
        UnusableFile{"RandomBytes",
                     [](const std::filesystem::path& file) {
                         // The fixed seed gives the same bytes on each run, so a failure can be
                         // repeated.
                         std::mt19937 random(11);
                         std::string bytes(8192, '\0');
                         for (char& byte : bytes) byte = static_cast<char>(random());
                         WriteBytes(file, bytes);
                     }},
        UnusableFile{"AnotherProgramsDatabase",
                     [](const std::filesystem::path& file) {
                         // A healthy SQLite file, so it must be refused for its contents and not
                         // for damage.
                         RunSql(file, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');");
                     }},
        UnusableFile{"AnotherProgramsId",
                     [](const std::filesystem::path& file) {
                         // The layout number and a users table are present, but the application id
                         // belongs to something else.
                         RunSql(file, "PRAGMA application_id = 77; PRAGMA user_version = 1;"
                                      "CREATE TABLE users (id INTEGER PRIMARY KEY, display_name TEXT NOT NULL);");
                     }},
        UnusableFile{"OverwrittenPage",
                     [](const std::filesystem::path& file) {
                         std::string bytes = RealServicesFile();
                         // Overwrites bytes 8192 to 12287. The file header at the start stays
                         // intact, so the damage does not show from the header alone.
                         bytes.replace(2 * 4096, 4096, std::string(4096, '\x5A'));
                         WriteBytes(file, bytes);
                     }},
        UnusableFile{"TruncatedToHalf",
                     [](const std::filesystem::path& file) {
                         const std::string bytes = RealServicesFile();
                         // The header survives but describes more pages than the file still has.
                         WriteBytes(file, bytes.substr(0, bytes.size() / 2));
                     }}),
    [](const auto& row) { return std::string(row.param.name); });

// Files written before the application id was set are still this game's, and keep their data.
TEST(ServicesDatabaseRecovery, AFileWithoutTheMarkButOfThisLayoutIsKept) {
    const ScratchFolder folder;
    const auto file = folder.Path() / ServicesDatabase::FILE_NAME;
    WriteBytes(file, RealServicesFile());
    // Zero is what SQLite reports for a file whose application id was never set, so this imitates
    // an unmarked file.
    RunSql(file, "PRAGMA application_id = 0");
    const LogCapture log;
    auto database = ServicesDatabase::OpenInFolder(folder.Path());
    ASSERT_TRUE(database) << database.ErrorMessage();
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    EXPECT_TRUE(log.Lines().empty());
    // All 300 entries are still counted, although the page returns at most 10.
    EXPECT_EQ(database.Value()->ReadEntries("Level1", 1, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top)
                  ->totalCount,
              300);
}

}  // namespace
}  // namespace ballpoint
