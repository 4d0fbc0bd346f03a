/*
 * Keeps users, definitions, achievement progress and leaderboard entries in one SQLite database,
 * on disk or in memory. Opening goes in stages: connect, check by reading alone whether an
 * existing file may be used, then set the journal and create or confirm the tables. A failure at
 * any stage closes the connection again. Changes that depend on an earlier read take the write
 * lock before that read. Ranks are not stored but worked out from score and sequence each time a
 * board is read.
 */
#include "engine/services/ServicesDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sqlite/SqliteConnection.h"
#include "engine/sqlite/SqliteFiles.h"
#include "engine/sqlite/SqliteStatement.h"
#include "engine/sqlite/WriteAheadLog.h"

namespace ballpoint {

namespace {

// Kept in the file's user_version, where 0 means a file not set up yet. PrepareSchema refuses any
// other number, so raising this without adding an upgrade step there shuts out existing files.
constexpr int SCHEMA_VERSION = 1;

// Run in order inside one transaction, so a table must come before its index. The CHECK on slot
// together with its primary key allows at most one local user. Progress and entries refer to
// definitions by name without a foreign key, which lets StoreDefinitions clear and refill the
// definitions without touching them.
constexpr const char* SCHEMA[] = {
    "CREATE TABLE users (id INTEGER PRIMARY KEY, display_name TEXT NOT NULL)",
    "CREATE TABLE local_user (slot INTEGER PRIMARY KEY CHECK (slot = 0), user_id INTEGER NOT NULL)",
    "CREATE TABLE friends (user_id INTEGER NOT NULL, friend_id INTEGER NOT NULL, PRIMARY KEY (user_id, friend_id))",
    "CREATE TABLE properties (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE achievement_definitions (name TEXT PRIMARY KEY, kind INTEGER NOT NULL, target INTEGER NOT NULL, "
    "position INTEGER NOT NULL)",
    "CREATE TABLE leaderboard_definitions (name TEXT PRIMARY KEY, position INTEGER NOT NULL)",
    "CREATE TABLE achievements (user_id INTEGER NOT NULL, name TEXT NOT NULL, unlocked INTEGER NOT NULL, "
    "count INTEGER NOT NULL, unlock_time INTEGER NOT NULL, PRIMARY KEY (user_id, name))",
    // sequence orders equal scores by who reached them first.
    "CREATE TABLE leaderboard_entries (leaderboard TEXT NOT NULL, user_id INTEGER NOT NULL, score INTEGER NOT NULL, "
    "extra_data BLOB NOT NULL, written_at INTEGER NOT NULL, sequence INTEGER NOT NULL, PRIMARY KEY (leaderboard, user_id))",
    "CREATE INDEX leaderboard_order ON leaderboard_entries (leaderboard, score DESC, sequence)",
};

// Marks the file as this game's services database in its header.
constexpr std::int64_t APPLICATION_ID = 0x42505356;

// Written by StoreDefinitions and looked up by LoadDefinitions; changing it would make the value
// in existing files invisible.
constexpr const char* MOBILE_APPLICATION_ID_KEY = "mobile_application_id";

// The rows a read may show, ranked over the whole board. ?1 board, ?2 friends only, ?3 viewer.
constexpr std::string_view VISIBLE_ENTRIES =
    "WITH ranked AS ("
    " SELECT e.user_id AS user_id, u.display_name AS display_name, e.score AS score, e.extra_data AS extra_data,"
    " e.written_at AS written_at, ROW_NUMBER() OVER (ORDER BY e.score DESC, e.sequence) AS rank"
    " FROM leaderboard_entries AS e JOIN users AS u ON u.id = e.user_id WHERE e.leaderboard = ?1),"
    " visible AS (SELECT * FROM ranked WHERE ?2 = 0 OR user_id = ?3"
    " OR user_id IN (SELECT friend_id FROM friends WHERE user_id = ?3)) ";

// Ids are unsigned on the outside; the file keeps the same 64 bits as a signed integer.
std::int64_t Stored(std::uint64_t id) { return static_cast<std::int64_t>(id); }
// An id of 2^63 or more is negative in the file and comes back unchanged: 2^64 - 1 is stored as
// -1.
std::uint64_t Loaded(std::int64_t id) { return static_cast<std::uint64_t>(id); }

// Rolls back unless committed, so every early return leaves the file as it was.
class Transaction {
public:
    explicit Transaction(sqlite3* database) : _database(database) {}
    // Declare the transaction before the statements that run in it. Locals are destroyed in
    // reverse order, so the statements are gone by the time the rollback runs.
    ~Transaction() {
        if (_open) sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Immediate: the write lock is taken first, so a read-then-write cannot be overtaken.
    bool Begin(bool forWriting) {
        // If BEGIN fails, _open stays false and the destructor has nothing to roll back.
        _open = sqlite3_exec(_database, forWriting ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        return _open;
    }
    bool Commit() {
        // A failed COMMIT can leave the transaction active, for instance when the database is
        // busy, so _open stays true and the destructor still rolls back.
        if (sqlite3_exec(_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        _open = false;
        return true;
    }

private:
    sqlite3* _database;
    bool _open = false;
};

// Adds without passing the largest int64. Needs count >= 0, or the subtraction could overflow.
// With 5 left below the limit, adding 3 gives an ordinary sum, while adding 9 stops at the limit.
std::int64_t SaturatingAdd(std::int64_t count, std::uint64_t added) {
    const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - count);
    // Past this test, added is smaller than room and so fits a signed number.
    return added >= room ? std::numeric_limits<std::int64_t>::max() : count + static_cast<std::int64_t>(added);
}

}  // namespace

// Takes ownership of the handle, even one from a failed open, since SQLite wants that closed too.
ServicesDatabase::ServicesDatabase(sqlite3* database, std::string description)
    : _database(database), _description(std::move(description)) {}

// Closing a null handle does nothing, and the v2 form also accepts a connection whose statements
// are not all finalised.
ServicesDatabase::~ServicesDatabase() { sqlite3_close_v2(_database); }

// Opens or creates the file. One that CheckOwnFile finds unusable is moved aside and replaced by a
// new one; other failures are returned and leave the file in its place, so a problem that may pass
// does not cost the player their progress.
Result<std::unique_ptr<ServicesDatabase>> ServicesDatabase::OpenInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / FILE_NAME;
    if (error) return Error{"Cannot create the folder of the services database \"" + file.string() + "\": " + error.message()};
    const std::string description = "the services database \"" + file.string() + "\"";
    bool unusable = false;
    auto opened = Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, description, &unusable);
    // A marked file with a different layout version also ends here: CheckOwnFile accepts the mark,
    // PrepareSchema refuses the version, and unusable stays false.
    if (opened || !unusable) return opened;
    // The failed Open has already destroyed its connection, so this process no longer holds the
    // file when it is moved.
    Result<std::filesystem::path> aside = MoveDatabaseAside(file, "services database");
    if (!aside) return Error{aside.ErrorMessage()};
    Log::Warning("The services database \"" + file.string() + "\" could not be used (" + OneLine(opened.ErrorMessage()) +
                 "); moved it aside to \"" + aside.Value().string() + "\" and started a new one");
    // Passing null leaves out the ownership check, so there is no second attempt at moving a file
    // aside.
    return Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, description, nullptr);
}

// Never creates a file, as the create flag is left out, and never moves one aside. The unusable
// flag is passed only to make Open run the ownership check; its value is not looked at.
Result<std::unique_ptr<ServicesDatabase>> ServicesDatabase::OpenExisting(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / FILE_NAME;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return Error{"There is no services database \"" + file.string() + "\" yet"};
    }
    bool unusable = false;
    return Open(file.string(), SQLITE_OPEN_READWRITE, "the services database \"" + file.string() + "\"", &unusable);
}

// The data lasts as long as this connection. A new in-memory database cannot belong to another
// program, so the check is left out.
Result<std::unique_ptr<ServicesDatabase>> ServicesDatabase::InMemory() {
    return Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                "the in-memory services database", nullptr);
}

// A null unusable skips the ownership check. Otherwise the check must come before PrepareSchema,
// which writes to the file.
Result<std::unique_ptr<ServicesDatabase>> ServicesDatabase::Open(const std::string& location, int flags,
                                                                 const std::string& description, bool* unusable) {
    sqlite3* handle = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use this object.
    const int code = sqlite3_open_v2(location.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Wrapped before the code is tested, so that each return below closes the handle.
    std::unique_ptr<ServicesDatabase> database(new ServicesDatabase(handle, description));
    if (code != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it, and then only the result code can
        // supply a message.
        return database->Failure("open", handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
    }
    sqlite3_extended_result_codes(handle, 1);
    // Waits for a lock held by another connection up to this long before giving up as busy.
    sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MS);
    if (unusable) {
        if (Result<void> ours = database->CheckOwnFile(*unusable); !ours) return Error{ours.ErrorMessage()};
    }
    if (Result<void> ready = database->PrepareSchema(); !ready) return Error{ready.ErrorMessage()};
    return database;
}

// Decides whether the file may be used and, if not, whether it may be moved aside. An error with
// unusable left false means that the file could not be judged, not that it is bad.
Result<void> ServicesDatabase::CheckOwnFile(bool& unusable) {
    // Reads only: a file that is not ours must leave as it came.
    unusable = false;
    const auto readNumber = [this, &unusable](const char* sql, std::int64_t& value) -> Result<void> {
        SqliteStatement statement(_database, sql);
        if (!statement.IsValid()) {
            // Damage can show up while the statement is prepared, since SQLite reads the schema
            // then, so both this path and the step below classify the code.
            unusable = IsDamagedContentCode(sqlite3_extended_errcode(_database));
            return Failure("read", statement.ErrorMessage());
        }
        const int code = statement.Step();
        if (code != SQLITE_ROW) {
            unusable = IsDamagedContentCode(code);
            return Failure("read", statement.ErrorMessage());
        }
        value = statement.ColumnInt(0);
        return {};
    };
    std::int64_t applicationId = 0;
    std::int64_t tables = 0;
    std::int64_t version = 0;
    if (auto read = readNumber("PRAGMA application_id", applicationId); !read) return read;
    // Counts indexes along with tables; only whether the result is zero matters.
    if (auto read = readNumber("SELECT count(*) FROM sqlite_master", tables); !read) return read;
    if (auto read = readNumber("PRAGMA user_version", version); !read) return read;
    // An id of 0 means that no mark was set. That covers an empty file, an older file of this
    // layout and an unmarked file of another program, which the next test tells apart by contents
    // and version.
    if (applicationId != 0 && applicationId != APPLICATION_ID) {
        unusable = true;
        return Failure("use", "it belongs to another program (application id " + std::to_string(applicationId) + ")");
    }
    // Files written before the mark carry no id, but this layout's version.
    if (applicationId == 0 && tables != 0 && version != SCHEMA_VERSION) {
        unusable = true;
        return Failure("use", "it is a database of another program");
    }
    // A new or empty file has no tables to check, so it passes here and PrepareSchema fills it.
    if (tables == 0) return {};
    SqliteStatement check(_database, "PRAGMA quick_check");
    if (!check.IsValid()) {
        unusable = IsDamagedContentCode(sqlite3_extended_errcode(_database));
        return Failure("read", check.ErrorMessage());
    }
    if (const int code = check.Step(); code != SQLITE_ROW) {
        unusable = IsDamagedContentCode(code);
        return Failure("read", check.ErrorMessage());
    }
    // quick_check gives the single row "ok" when it finds nothing, otherwise one row per problem;
    // the first is enough for the message.
    if (std::string verdict = check.ColumnText(0); verdict != "ok") {
        unusable = true;
        return Failure("read", "it is damaged: " + OneLine(verdict));
    }
    return {};
}

// Brings the database to the current layout or confirms that it has it. The journal mode and the
// synchronous setting come before the transaction because SQLite does not change them inside one.
Result<void> ServicesDatabase::PrepareSchema() {
    if (Result<std::string> journal = UseWriteAheadLog(_database, std::chrono::milliseconds(BUSY_TIMEOUT_MS)); !journal) {
        return Failure("set up", journal.ErrorMessage());
    }
    // With a write-ahead log, NORMAL syncs less often: a power cut may lose the latest commits but
    // does not corrupt the file.
    if (Result<void> done = Execute("PRAGMA synchronous = NORMAL"); !done) return done;

    Transaction transaction(_database);
    // Takes the write lock before reading the version. If two processes open a new file together,
    // the second waits, then finds the tables made and does not create them again.
    if (!transaction.Begin(true)) return Failure("set up", sqlite3_errmsg(_database));
    SqliteStatement version(_database, "PRAGMA user_version");
    if (!version.IsValid() || version.Step() != SQLITE_ROW) return Failure("read", sqlite3_errmsg(_database));
    const std::int64_t found = version.ColumnInt(0);
    // Lets go of the finished query, so that it is not still open while the tables are created and
    // the transaction commits.
    version = SqliteStatement();
    if (found == SCHEMA_VERSION) {
        // Marks a file from before the mark, once.
        if (Result<void> done = Execute("PRAGMA application_id = " + std::to_string(APPLICATION_ID)); !done) return done;
        if (!transaction.Commit()) return Failure("set up", sqlite3_errmsg(_database));
        return {};
    }
    // Returning here rolls back, so a file with another layout keeps its tables and version.
    if (found != 0) {
        return Failure("read", "it has layout version " + std::to_string(found) + ", this build knows " +
                                   std::to_string(SCHEMA_VERSION));
    }
    for (const char* statement : SCHEMA) {
        if (Result<void> done = Execute(statement); !done) return done;
    }
    // The version is part of the transaction, so a setup that breaks off leaves neither tables nor
    // version and the next start begins afresh.
    if (Result<void> done = Execute("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION)); !done) return done;
    if (Result<void> done = Execute("PRAGMA application_id = " + std::to_string(APPLICATION_ID)); !done) return done;
    if (!transaction.Commit()) return Failure("set up", sqlite3_errmsg(_database));
    return {};
}

// For SQL without parameters that returns no rows: a statement that yields a row does not end in
// SQLITE_DONE and is reported as a failure.
Result<void> ServicesDatabase::Execute(std::string_view sql) {
    SqliteStatement statement(_database, sql);
    if (!statement.IsValid()) return Failure("prepare", statement.ErrorMessage());
    if (statement.Run() != SQLITE_DONE) return Failure("write", statement.ErrorMessage());
    return {};
}

// what is a verb phrase that fits after "Cannot", as in "Cannot read the in-memory services
// database: ...".
Error ServicesDatabase::Failure(const std::string& what, const std::string& reason) const {
    return Error{"Cannot " + what + " " + _description + ": " + reason};
}

// An empty optional means that no local user exists yet, which is not an error. LocalUser relies
// on that difference to decide whether to create one.
Result<std::optional<ServicesUser>> ServicesDatabase::FindLocalUser() {
    SqliteStatement select(_database,
                             "SELECT u.id, u.display_name FROM local_user AS l JOIN users AS u ON u.id = l.user_id");
    if (!select.IsValid()) return Failure("read", select.ErrorMessage());
    const int code = select.Step();
    if (code == SQLITE_DONE) return std::optional<ServicesUser>();
    if (code != SQLITE_ROW) return Failure("read", select.ErrorMessage());
    return std::optional<ServicesUser>(ServicesUser{Loaded(select.ColumnInt(0)), select.ColumnText(1)});
}

// Returns the stored user or creates one. The lookup and both inserts share one write transaction,
// so two processes cannot each create a local user, and no user row is left behind without its
// mark.
Result<ServicesUser> ServicesDatabase::LocalUser(std::string_view displayNameWhenNew) {
    Transaction transaction(_database);
    if (!transaction.Begin(true)) return Failure("write", sqlite3_errmsg(_database));
    Result<std::optional<ServicesUser>> existing = FindLocalUser();
    if (!existing) return Error{existing.ErrorMessage()};
    // The stored name wins over displayNameWhenNew. Nothing was written, so the rollback on return
    // undoes nothing.
    if (existing.Value()) return *existing.Value();

    std::random_device seed;
    // Joins two 32-bit draws into a 64-bit seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    // Starts at 1 because the loop below uses 0 for "no id yet".
    std::uniform_int_distribution<std::int64_t> ids(1, std::numeric_limits<std::int64_t>::max());
    SqliteStatement insert(_database, "INSERT OR IGNORE INTO users (id, display_name) VALUES (?1, ?2)");
    if (!insert.IsValid()) return Failure("write", insert.ErrorMessage());
    ServicesUser user{0, std::string(displayNameWhenNew)};
    while (user.id == 0) {
        const std::int64_t candidate = ids(random);
        insert.BindInt(1, candidate);
        insert.BindText(2, user.displayName);
        if (insert.Run() != SQLITE_DONE) return Failure("write", insert.ErrorMessage());
        // OR IGNORE turns an id that is already taken into zero changed rows, and the loop then
        // draws another.
        if (sqlite3_changes(_database) == 1) user.id = Loaded(candidate);
    }
    SqliteStatement mark(_database, "INSERT INTO local_user (slot, user_id) VALUES (0, ?1)");
    mark.BindInt(1, Stored(user.id));
    if (mark.Run() != SQLITE_DONE) return Failure("write", mark.ErrorMessage());
    if (!transaction.Commit()) return Failure("write", sqlite3_errmsg(_database));
    return user;
}

// For an id that already exists only the display name changes; the user's progress and scores are
// in other tables and stay.
Result<void> ServicesDatabase::AddUser(const ServicesUser& user) {
    SqliteStatement upsert(_database,
                             "INSERT INTO users (id, display_name) VALUES (?1, ?2) "
                             "ON CONFLICT (id) DO UPDATE SET display_name = excluded.display_name");
    if (!upsert.IsValid()) return Failure("write", upsert.ErrorMessage());
    upsert.BindInt(1, Stored(user.id));
    upsert.BindText(2, user.displayName);
    if (upsert.Run() != SQLITE_DONE) return Failure("write", upsert.ErrorMessage());
    return {};
}

// Stores one direction only: after (1, 2), user 1 sees user 2 among friends, but user 2 needs a
// row (2, 1) to see user 1. Adding the same pair again succeeds without a change.
Result<void> ServicesDatabase::AddFriend(std::uint64_t userId, std::uint64_t friendId) {
    SqliteStatement insert(_database, "INSERT OR IGNORE INTO friends (user_id, friend_id) VALUES (?1, ?2)");
    if (!insert.IsValid()) return Failure("write", insert.ErrorMessage());
    insert.BindInt(1, Stored(userId));
    insert.BindInt(2, Stored(friendId));
    if (insert.Run() != SQLITE_DONE) return Failure("write", insert.ErrorMessage());
    return {};
}

// Replaces the definitions as a whole in one transaction, so a reader sees the old set or the new
// one, never a half-filled one. Players' progress is not touched: an achievement that is dropped
// and later returns under the same name still has its count.
Result<void> ServicesDatabase::StoreDefinitions(const ServicesDefinitions& definitions) {
    Transaction transaction(_database);
    if (!transaction.Begin(true)) return Failure("write", sqlite3_errmsg(_database));
    for (const char* clear : {"DELETE FROM achievement_definitions", "DELETE FROM leaderboard_definitions"}) {
        if (Result<void> done = Execute(clear); !done) return done;
    }
    SqliteStatement property(_database,
                               "INSERT INTO properties (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    SqliteStatement achievement(_database,
                                  "INSERT INTO achievement_definitions (name, kind, target, position) VALUES (?1, ?2, ?3, ?4)");
    SqliteStatement leaderboard(_database, "INSERT INTO leaderboard_definitions (name, position) VALUES (?1, ?2)");
    if (!property.IsValid() || !achievement.IsValid() || !leaderboard.IsValid()) {
        return Failure("write", sqlite3_errmsg(_database));
    }
    property.BindText(1, MOBILE_APPLICATION_ID_KEY);
    property.BindText(2, definitions.MobileApplicationId());
    if (property.Run() != SQLITE_DONE) return Failure("write", property.ErrorMessage());
    // Positions keep the order of the definitions, which the reads sort by. A name that occurs
    // twice breaks the primary key, and the whole change is rolled back.
    std::int64_t position = 0;
    for (const AchievementDefinition& definition : definitions.Achievements()) {
        achievement.BindText(1, definition.name);
        // Written as a fixed 1 or 0 and not as the enum's own value, so reordering AchievementKind
        // does not change what files mean. LoadDefinitions and Achievements test for the same 1.
        achievement.BindInt(2, definition.kind == AchievementKind::Count ? 1 : 0);
        achievement.BindInt(3, definition.target);
        achievement.BindInt(4, position++);
        if (achievement.Run() != SQLITE_DONE) return Failure("write", achievement.ErrorMessage());
    }
    position = 0;
    for (const std::string& name : definitions.Leaderboards()) {
        leaderboard.BindText(1, name);
        leaderboard.BindInt(2, position++);
        if (leaderboard.Run() != SQLITE_DONE) return Failure("write", leaderboard.ErrorMessage());
    }
    if (!transaction.Commit()) return Failure("write", sqlite3_errmsg(_database));
    return {};
}

Result<ServicesDefinitions> ServicesDatabase::LoadDefinitions() {
    Transaction transaction(_database);
    // A read transaction makes the three queries see the same state, even if another connection
    // stores new definitions in between. It needs no commit.
    if (!transaction.Begin(false)) return Failure("read", sqlite3_errmsg(_database));
    SqliteStatement property(_database, "SELECT value FROM properties WHERE key = ?1");
    SqliteStatement achievements(_database,
                                   "SELECT name, kind, target FROM achievement_definitions ORDER BY position");
    SqliteStatement leaderboards(_database, "SELECT name FROM leaderboard_definitions ORDER BY position");
    if (!property.IsValid() || !achievements.IsValid() || !leaderboards.IsValid()) {
        return Failure("read", sqlite3_errmsg(_database));
    }
    property.BindText(1, MOBILE_APPLICATION_ID_KEY);
    std::string applicationId;
    int code = property.Step();
    // A missing row is not an error; the identifier stays empty, and ServicesBackend::Initialize
    // accepts no empty one.
    if (code == SQLITE_ROW) applicationId = property.ColumnText(0);
    else if (code != SQLITE_DONE) return Failure("read", property.ErrorMessage());

    std::vector<AchievementDefinition> achievementList;
    while ((code = achievements.Step()) == SQLITE_ROW) {
        achievementList.push_back({achievements.ColumnText(0),
                                   achievements.ColumnInt(1) == 1 ? AchievementKind::Count : AchievementKind::Simple,
                                   achievements.ColumnInt(2)});
    }
    // The loop ends on an error as well as at the last row, so without this test a broken read
    // would pass for a shorter list.
    if (code != SQLITE_DONE) return Failure("read", achievements.ErrorMessage());
    std::vector<std::string> leaderboardList;
    while ((code = leaderboards.Step()) == SQLITE_ROW) leaderboardList.push_back(leaderboards.ColumnText(0));
    if (code != SQLITE_DONE) return Failure("read", leaderboards.ErrorMessage());
    return ServicesDefinitions(std::move(applicationId), std::move(achievementList), std::move(leaderboardList));
}

// Gives an empty optional when the user has no progress on this achievement yet. The definition in
// the result is the caller's, so only the progress comes from the file.
Result<std::optional<AchievementState>> ServicesDatabase::ReadAchievement(std::uint64_t userId,
                                                                          const AchievementDefinition& definition) {
    SqliteStatement select(_database,
                             "SELECT unlocked, count, unlock_time FROM achievements WHERE user_id = ?1 AND name = ?2");
    if (!select.IsValid()) return Failure("read", select.ErrorMessage());
    select.BindInt(1, Stored(userId));
    select.BindText(2, definition.name);
    const int code = select.Step();
    if (code == SQLITE_DONE) return std::optional<AchievementState>();
    if (code != SQLITE_ROW) return Failure("read", select.ErrorMessage());
    return std::optional<AchievementState>(
        AchievementState{definition, select.ColumnInt(0) != 0, select.ColumnInt(1), select.ColumnInt(2)});
}

// Overwrites the whole row. The state must come from a read in the same write transaction, or
// progress stored in between would be lost; Unlock and AddCount both do this.
Result<void> ServicesDatabase::StoreAchievement(std::uint64_t userId, const AchievementState& state) {
    SqliteStatement upsert(_database,
                             "INSERT INTO achievements (user_id, name, unlocked, count, unlock_time) "
                             "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (user_id, name) DO UPDATE SET "
                             "unlocked = excluded.unlocked, count = excluded.count, unlock_time = excluded.unlock_time");
    if (!upsert.IsValid()) return Failure("write", upsert.ErrorMessage());
    upsert.BindInt(1, Stored(userId));
    upsert.BindText(2, state.definition.name);
    upsert.BindInt(3, state.unlocked ? 1 : 0);
    upsert.BindInt(4, state.count);
    upsert.BindInt(5, state.unlockTime);
    if (upsert.Run() != SQLITE_DONE) return Failure("write", upsert.ErrorMessage());
    return {};
}

Result<AchievementUpdate> ServicesDatabase::Unlock(std::uint64_t userId, const AchievementDefinition& definition,
                                                   std::int64_t now) {
    Transaction transaction(_database);
    if (!transaction.Begin(true)) return Failure("write", sqlite3_errmsg(_database));
    Result<std::optional<AchievementState>> read = ReadAchievement(userId, definition);
    if (!read) return Error{read.ErrorMessage()};
    // With no row yet, progress starts from the defaults: locked, count 0, time 0.
    AchievementUpdate update{read.Value().value_or(AchievementState{definition}), false};
    // A repeated unlock writes nothing and keeps the first unlock time, with justUnlocked left
    // false.
    if (!update.state.unlocked) {
        update.state.unlocked = true;
        update.state.unlockTime = now;
        update.justUnlocked = true;
        if (Result<void> stored = StoreAchievement(userId, update.state); !stored) return Error{stored.ErrorMessage()};
        if (!transaction.Commit()) return Failure("write", sqlite3_errmsg(_database));
    }
    return update;
}

// Adds to the count and unlocks once the target is reached. With target 10 and count 8, adding 5
// stores 13 and sets justUnlocked; adding 5 more stores 18, with justUnlocked false and the unlock
// time unchanged.
Result<AchievementUpdate> ServicesDatabase::AddCount(std::uint64_t userId, const AchievementDefinition& definition,
                                                     std::uint64_t count, std::int64_t now) {
    Transaction transaction(_database);
    if (!transaction.Begin(true)) return Failure("write", sqlite3_errmsg(_database));
    Result<std::optional<AchievementState>> read = ReadAchievement(userId, definition);
    if (!read) return Error{read.ErrorMessage()};
    AchievementUpdate update{read.Value().value_or(AchievementState{definition}), false};
    update.state.count = SaturatingAdd(update.state.count, count);
    // Compares with the target passed in, so if a target was lowered to what a player already has,
    // the next call unlocks it, even one that adds 0.
    if (!update.state.unlocked && update.state.count >= definition.target) {
        update.state.unlocked = true;
        update.state.unlockTime = now;
        update.justUnlocked = true;
    }
    if (Result<void> stored = StoreAchievement(userId, update.state); !stored) return Error{stored.ErrorMessage()};
    if (!transaction.Commit()) return Failure("write", sqlite3_errmsg(_database));
    return update;
}

// Starts from the definitions, so achievements without progress are listed too, while progress on
// names no longer defined is left out. The user test belongs in the ON clause; in a WHERE it would
// drop the untouched ones.
Result<std::vector<AchievementState>> ServicesDatabase::Achievements(std::uint64_t userId) {
    SqliteStatement select(_database,
                             "SELECT d.name, d.kind, d.target, a.unlocked, a.count, a.unlock_time "
                             "FROM achievement_definitions AS d LEFT JOIN achievements AS a "
                             "ON a.name = d.name AND a.user_id = ?1 ORDER BY d.position");
    if (!select.IsValid()) return Failure("read", select.ErrorMessage());
    select.BindInt(1, Stored(userId));
    std::vector<AchievementState> states;
    int code;
    while ((code = select.Step()) == SQLITE_ROW) {
        AchievementState state;
        state.definition = {select.ColumnText(0), select.ColumnInt(1) == 1 ? AchievementKind::Count : AchievementKind::Simple,
                            select.ColumnInt(2)};
        // The three progress columns are NOT NULL in their table, so a null in the first means
        // that the join found no row, and the defaults stand.
        if (!select.ColumnIsNull(3)) {
            state.unlocked = select.ColumnInt(3) != 0;
            state.count = select.ColumnInt(4);
            state.unlockTime = select.ColumnInt(5);
        }
        states.push_back(std::move(state));
    }
    if (code != SQLITE_DONE) return Failure("read", select.ErrorMessage());
    return states;
}

// Keeps one entry per user and board, replaced only by a higher score or when forced. Over a kept
// 500, another 500 changes nothing and returns false, 501 returns true, and a forced 300 also
// returns true. One statement does it all, so it needs no explicit transaction.
Result<bool> ServicesDatabase::WriteEntry(std::string_view leaderboard, std::uint64_t userId, std::int64_t score,
                                          std::string_view extraData, bool forceUpdate, std::int64_t now) {
    // The new sequence is one above the highest on all boards. An equal score that is not forced
    // leaves the row alone, so the user keeps their place among ties, while a replaced entry goes
    // behind those who already had that score.
    SqliteStatement upsert(
        _database,
        "INSERT INTO leaderboard_entries (leaderboard, user_id, score, extra_data, written_at, sequence) "
        "VALUES (?1, ?2, ?3, ?4, ?5, (SELECT COALESCE(MAX(sequence), 0) + 1 FROM leaderboard_entries)) "
        "ON CONFLICT (leaderboard, user_id) DO UPDATE SET score = excluded.score, extra_data = excluded.extra_data, "
        "written_at = excluded.written_at, sequence = excluded.sequence "
        "WHERE ?6 OR excluded.score > leaderboard_entries.score");
    if (!upsert.IsValid()) return Failure("write", upsert.ErrorMessage());
    upsert.BindText(1, leaderboard);
    upsert.BindInt(2, Stored(userId));
    upsert.BindInt(3, score);
    upsert.BindBlob(4, extraData);
    upsert.BindInt(5, now);
    upsert.BindInt(6, forceUpdate ? 1 : 0);
    if (upsert.Run() != SQLITE_DONE) return Failure("write", upsert.ErrorMessage());
    // One row changed for an insert or an update, none when the WHERE clause turned the update
    // down.
    return sqlite3_changes(_database) == 1;
}

// Counts the visible rows, finds where to start, then reads the page. Ranks are given out before
// the filter: friends ranked 3, 10 and 57 keep those ranks but sit at offsets 0, 1 and 2, which is
// why the start is counted in visible rows and not taken from the rank.
Result<LeaderboardPage> ServicesDatabase::ReadEntries(std::string_view leaderboard, std::uint64_t viewerId, int count,
                                                      LeaderboardFilter filter, LeaderboardStart start) {
    Transaction transaction(_database);  // one snapshot for the three reads
    if (!transaction.Begin(false)) return Failure("read", sqlite3_errmsg(_database));
    // The three queries share the parameters ?1 to ?3 of VISIBLE_ENTRIES; the last one adds ?4 and
    // ?5 of its own.
    const auto bindVisible = [&](SqliteStatement& statement) {
        statement.BindText(1, leaderboard);
        statement.BindInt(2, filter == LeaderboardFilter::Friends ? 1 : 0);
        statement.BindInt(3, Stored(viewerId));
    };

    LeaderboardPage page;
    page.leaderboardName = std::string(leaderboard);
    SqliteStatement total(_database, std::string(VISIBLE_ENTRIES) + "SELECT COUNT(*) FROM visible");
    if (!total.IsValid()) return Failure("read", total.ErrorMessage());
    bindVisible(total);
    if (total.Step() != SQLITE_ROW) return Failure("read", total.ErrorMessage());
    page.totalCount = static_cast<int>(total.ColumnInt(0));

    std::int64_t offset = 0;
    if (start == LeaderboardStart::AroundUser) {
        SqliteStatement position(_database, std::string(VISIBLE_ENTRIES) +
                                                  "SELECT (SELECT COUNT(*) FROM visible AS v WHERE v.rank < me.rank) "
                                                  "FROM visible AS me WHERE me.user_id = ?3");
        if (!position.IsValid()) return Failure("read", position.ErrorMessage());
        bindVisible(position);
        const int code = position.Step();
        // The viewer has no entry on this board: the page goes back without rows but with its name
        // and total.
        if (code == SQLITE_DONE) return page;
        if (code != SQLITE_ROW) return Failure("read", position.ErrorMessage());
        // Puts the viewer in the middle and keeps the page inside the list. With count 5 of 20
        // rows, 7 rows ahead give min(7 - 2, 15) = 5, so rows 5 to 9 are read; 19 ahead give
        // min(17, 15) = 15, a full last page. When there are fewer rows than count the second
        // value is negative, and max makes it 0.
        offset = std::max<std::int64_t>(0, std::min<std::int64_t>(position.ColumnInt(0) - (count - 1) / 2,
                                                                  page.totalCount - count));
    }

    SqliteStatement rows(_database, std::string(VISIBLE_ENTRIES) +
                                          "SELECT user_id, display_name, score, extra_data, written_at, rank "
                                          "FROM visible ORDER BY rank LIMIT ?4 OFFSET ?5");
    if (!rows.IsValid()) return Failure("read", rows.ErrorMessage());
    bindVisible(rows);
    rows.BindInt(4, count);
    rows.BindInt(5, offset);
    int code;
    while ((code = rows.Step()) == SQLITE_ROW) {
        page.entries.push_back(LeaderboardEntry{static_cast<int>(rows.ColumnInt(5)),
                                                ServicesUser{Loaded(rows.ColumnInt(0)), rows.ColumnText(1)},
                                                rows.ColumnInt(2), rows.ColumnText(3), rows.ColumnInt(4)});
    }
    // Without this, rows cut short by an error would pass for a complete page.
    if (code != SQLITE_DONE) return Failure("read", rows.ErrorMessage());
    return page;
}

}  // namespace ballpoint
