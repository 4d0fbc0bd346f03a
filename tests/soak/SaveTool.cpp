// What the crash soak and the executable's reproducer tests need of the two save files, without a
// database shell:
//   save_tool dump DATA_DIR      integrity of settings.db and services.db, then every saved value
//                                that does not change from run to run (no random ids, no clocks),
//                                one sorted line each
//   save_tool lock FILE SECONDS  holds the write lock of a database for that long ("locked" once held)
//   save_tool foreign FILE       writes a database of another program
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Closes the connection on every way out of a function, including after a failed open, which can
// still leave a handle to release. Closing a null handle does nothing. Copying this struct would
// close the same handle twice.
struct Database {
    sqlite3* handle = nullptr;
    ~Database() { sqlite3_close(handle); }
};

// Runs one query and joins the columns of each row with spaces, so a row of volume, 1 and NULL
// becomes "volume 1 NULL". A failure clears `ok` and adds its message as a row. Nothing here sets
// `ok` to true, so the caller must start with true.
std::vector<std::string> Rows(sqlite3* database, const char* sql, bool& ok) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        ok = false;
        return {"cannot read: " + std::string(sqlite3_errmsg(database))};
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // SQLite returns a null pointer for an SQL NULL, and the text is valid only until the
            // next step, so it is copied into the row at once.
            const unsigned char* text = sqlite3_column_text(statement, column);
            row += (column ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    // The loop ends on any code other than a row. Only SQLITE_DONE means that the result is
    // complete; otherwise the rows read so far are kept and the error follows them.
    if (code != SQLITE_DONE) {
        ok = false;
        rows.push_back("cannot read: " + std::string(sqlite3_errmsg(database)));
    }
    // Finalizing comes after the error message was taken and before the connection closes, because
    // sqlite3_close refuses to close while a statement is still open.
    sqlite3_finalize(statement);
    return rows;
}

// Reads through the same write-ahead log the game uses, so committed frames count.
bool DumpFile(const std::filesystem::path& file, const std::string& label,
              const std::vector<std::pair<const char*, const char*>>& queries, std::set<std::string>& lines) {
    // A missing file counts as success: it is reported as absent and adds no values.
    if (!std::filesystem::exists(file)) {
        std::printf("integrity %s absent\n", label.c_str());
        return true;
    }
    Database database;
    // Without the create flag SQLite does not make a new file here.
    if (sqlite3_open_v2(file.c_str(), &database.handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("integrity %s cannot open\n", label.c_str());
        return false;
    }
    // If another process holds a lock, SQLite keeps retrying for up to 5 seconds before it reports
    // the database as busy.
    sqlite3_busy_timeout(database.handle, 5000);
    bool ok = true;
    const auto verdict = Rows(database.handle, "PRAGMA integrity_check", ok);
    // A healthy database answers with the single row "ok". Otherwise the rows describe problems,
    // and the first one is printed.
    const bool sound = ok && verdict.size() == 1 && verdict[0] == "ok";
    std::printf("integrity %s %s\n", label.c_str(), sound ? "ok" : (verdict.empty() ? "?" : verdict[0].c_str()));
    bool tables = true;
    const auto names = Rows(database.handle, "SELECT name FROM sqlite_master WHERE type = 'table'", tables);
    for (const auto& [table, sql] : queries) {
        // A table that does not exist is skipped, because preparing its query would fail and turn
        // the whole dump into a failure.
        if (std::find(names.begin(), names.end(), table) == names.end()) continue;
        bool read = true;
        // The set sorts the lines and merges equal ones, so the output does not depend on the
        // order in which SQLite returns rows.
        for (const std::string& row : Rows(database.handle, sql, read)) lines.insert(label + " " + table + " " + row);
        ok = ok && read;
    }
    return sound && ok;
}

int Dump(const std::filesystem::path& folder) {
    std::set<std::string> lines;
    // quote() writes a blob as a hex literal, which keeps values with zero bytes whole when they
    // are read as text.
    bool ok = DumpFile(folder / "settings.db", "settings",
                       {{"settings", "SELECT key, kind, quote(value) FROM settings"}}, lines);
    // The call stands to the left of the && so that it runs even when the settings file failed.
    // The other way round, a failure there would skip the services file.
    ok = DumpFile(folder / "services.db", "services",
                  {{"local_user", "SELECT count(*) FROM local_user"},
                   {"achievement_definitions", "SELECT name, kind, target, position FROM achievement_definitions"},
                   {"leaderboard_definitions", "SELECT name, position FROM leaderboard_definitions"},
                   {"achievements", "SELECT a.name, a.unlocked, a.count FROM achievements AS a JOIN local_user AS l "
                                    "ON a.user_id = l.user_id"},
                   {"leaderboard_entries", "SELECT e.leaderboard, e.score, quote(e.extra_data) FROM leaderboard_entries "
                                           "AS e JOIN local_user AS l ON e.user_id = l.user_id"}},
                  lines) &&
         ok;
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return ok ? 0 : 1;
}

int Lock(const std::filesystem::path& file, int seconds) {
    Database database;
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first
    // write.
    if (sqlite3_open(file.c_str(), &database.handle) != SQLITE_OK ||
        sqlite3_exec(database.handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "save_tool: cannot lock %s: %s\n", file.c_str(), sqlite3_errmsg(database.handle));
        return 1;
    }
    std::printf("locked\n");
    // Output to a pipe is buffered, so without the flush a waiting process would see "locked" only
    // after the lock was gone.
    std::fflush(stdout);
    // The transaction is never committed. When the function returns, closing the connection rolls
    // it back and releases the lock.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}

int Foreign(const std::filesystem::path& file) {
    Database database;
    if (sqlite3_open(file.c_str(), &database.handle) != SQLITE_OK) return 1;
    // The statements run in order and stop at the first failure. On a file that already has a
    // notes table the CREATE fails and the result is 1.
    return sqlite3_exec(database.handle,
                        "PRAGMA application_id = 1234; CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');",
                        nullptr, nullptr, nullptr) == SQLITE_OK
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "dump") return Dump(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "lock") return Lock(arguments[1], std::atoi(arguments[2].c_str()));
    if (arguments.size() == 2 && arguments[0] == "foreign") return Foreign(arguments[1]);
    std::fprintf(stderr, "usage: save_tool dump DATA_DIR | lock FILE SECONDS | foreign FILE\n");
    // Exit code 2 marks a wrong call, while 1 means that a valid command failed.
    return 2;
}
