#pragma once

#include "engine/core/Result.h"
#include "engine/sqlite/SqliteStatement.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace ballpoint {

// One open database file, used from one thread; closed when destroyed. Calls return the
// library's result codes so callers can tell damaged content from failing storage.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Read-write, creating the file when missing. Nothing is read from it yet.
    int Open(const std::filesystem::path& file);
    // For fixed statements without parameters only.
    int Execute(std::string_view sql);
    // An invalid statement on failure; ErrorMessage() says why.
    SqliteStatement Prepare(std::string_view sql);

    bool InTransaction() const;
    // How long a statement waits for a lock held by another connection before failing as busy;
    // zero fails at once.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // See UseWriteAheadLog in WriteAheadLog.h.
    Result<std::string> UseWriteAheadLog(std::chrono::milliseconds patience);
    // The code and reason of the last failing Open, Execute or Prepare.
    int ErrorCode() const { return _errorCode; }
    const std::string& ErrorMessage() const { return _errorMessage; }

private:
    sqlite3* _database = nullptr;
    int _errorCode = 0;
    std::string _errorMessage;
};

// True for codes that mean the bytes of the file are not a usable database, as opposed to
// the file being out of reach (permissions, locks, a full disk).
bool IsDamagedContentCode(int code);

}  // namespace ballpoint
