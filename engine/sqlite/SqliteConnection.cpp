/*
 * Holds one SQLite handle, runs SQL through it and remembers the code and text of the latest
 * failure. Execute goes through Prepare, which records a compile error itself, and adds the error
 * when the run fails. A later success does not clear what was recorded, so judge a call by its own
 * result before reading the error.
 */
#include "engine/sqlite/SqliteConnection.h"

#include "engine/sqlite/WriteAheadLog.h"

#include <sqlite3.h>

namespace ballpoint {

// This close accepts null, and with statements still unfinalized it puts off freeing the handle
// until the last of them is finalized.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(_database); }

int SqliteConnection::Open(const std::filesystem::path& file) {
    sqlite3_close_v2(_database);
    _database = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &_database,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        _errorCode = code;
        // A failed open usually still yields a handle, which has the fuller message; without one,
        // only the general text for the code is left.
        _errorMessage = _database ? sqlite3_errmsg(_database) : sqlite3_errstr(code);
        return code;
    }
    sqlite3_extended_result_codes(_database, 1);
    return code;
}

int SqliteConnection::Execute(std::string_view sql) {
    SqliteStatement statement = Prepare(sql);
    if (!statement.IsValid()) return _errorCode;
    const int code = statement.Run();
    if (code != SQLITE_DONE) {
        _errorCode = code;
        _errorMessage = statement.ErrorMessage();
    }
    return code;
}

SqliteStatement SqliteConnection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(_database, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        _errorCode = code;
        _errorMessage = _database ? sqlite3_errmsg(_database) : sqlite3_errstr(code);
    }
    return SqliteStatement(_database, statement);
}

bool SqliteConnection::InTransaction() const { return _database && sqlite3_get_autocommit(_database) == 0; }

void SqliteConnection::SetBusyTimeout(std::chrono::milliseconds timeout) {
    if (_database) sqlite3_busy_timeout(_database, static_cast<int>(timeout.count()));
}

Result<std::string> SqliteConnection::UseWriteAheadLog(std::chrono::milliseconds patience) {
    return ballpoint::UseWriteAheadLog(_database, patience);
}

bool IsDamagedContentCode(int code) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace ballpoint
