/*
 * Opens its own SQLite connection and starts an immediate transaction, which takes the write lock
 * at once instead of at the first write; destruction rolls back.
 */
#include "tests/engine/settings/WriteLock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ballpoint {

WriteLock::WriteLock(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &_database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(_database);
}

WriteLock::~WriteLock() {
    sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(_database);
}

}  // namespace ballpoint
