/*
 * Requests the journal mode with a fresh statement on each try, pausing briefly between tries
 * while the file is busy.
 */
#include "engine/sqlite/WriteAheadLog.h"

#include <sqlite3.h>

#include <thread>

#include "engine/sqlite/SqliteStatement.h"

namespace ballpoint {

namespace {

constexpr std::chrono::milliseconds RETRY_PAUSE{5};

}  // namespace

Result<std::string> UseWriteAheadLog(sqlite3* database, std::chrono::milliseconds patience) {
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The mode answers a row; it must be read, not only run.
        SqliteStatement mode(database, "PRAGMA journal_mode = WAL");
        if (!mode.IsValid()) return Error{mode.ErrorMessage()};
        const int code = mode.Step();
        if (code == SQLITE_ROW) return mode.ColumnText(0);
        // The mask lets extended busy codes count as busy. The deadline is tested after a try, so
        // a patience of zero still makes one attempt.
        if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUpAt) {
            return Error{mode.ErrorMessage()};
        }
        std::this_thread::sleep_for(RETRY_PAUSE);
    }
}

}  // namespace ballpoint
