/*
 * Owns one prepared statement and wraps binding, stepping and reading its columns. Values are
 * bound before the first Step, columns are read after a Step that gave SQLITE_ROW, and Reset
 * prepares the next round. Error text is copied out of the connection as soon as a call fails,
 * because the connection keeps only that of its latest call.
 */
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace ballpoint {

// Takes over a statement prepared elsewhere. A null one makes an invalid object with an empty
// ErrorMessage(), since the reason stays with whoever prepared it.
SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement)
    : _database(database), _statement(statement) {}

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : _database(database) {
    const int code = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr);
    if (code != SQLITE_OK) {
        _errorMessage = sqlite3_errmsg(database);
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_statement); }

// The source is left with null, so its destructor finalizes nothing and the statement has one
// owner.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _database(std::exchange(other._database, nullptr)),
      _statement(std::exchange(other._statement, nullptr)),
      _errorMessage(std::move(other._errorMessage)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test, assigning an object to itself would finalize the statement it is meant to
    // keep.
    if (this != &other) {
        sqlite3_finalize(_statement);
        _database = std::exchange(other._database, nullptr);
        _statement = std::exchange(other._statement, nullptr);
        _errorMessage = std::move(other._errorMessage);
    }
    return *this;
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(_statement, index, static_cast<sqlite3_int64>(value));
}

void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(_statement, index, value); }

void SqliteStatement::BindText(int index, std::string_view value) {
    // A null pointer would bind NULL, so an empty text needs a real (empty) buffer.
    sqlite3_bind_text64(_statement, index, value.empty() ? "" : value.data(), value.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
    // As with texts, a null pointer would bind NULL instead of a blob of length zero.
    sqlite3_bind_blob64(_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::BindNull(int index) { sqlite3_bind_null(_statement, index); }

int SqliteStatement::Step() {
    const int code = sqlite3_step(_statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) _errorMessage = sqlite3_errmsg(_database);
    return code;
}

int SqliteStatement::Run() {
    int code = Step();
    while (code == SQLITE_ROW) code = Step();
    // Resetting ends the statement's hold on its locks. The code, and any message, were taken by
    // Step before this.
    Reset();
    return code;
}

void SqliteStatement::Reset() {
    sqlite3_reset(_statement);
    // A reset alone keeps the old bindings; after clearing, a parameter that is not bound again is
    // NULL.
    sqlite3_clear_bindings(_statement);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(_statement, column); }

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return static_cast<std::int64_t>(sqlite3_column_int64(_statement, column));
}

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(_statement, column); }

std::string SqliteStatement::ColumnText(int column) const {
    // The bytes are fetched before their size, so the size is that of the fetched form. It counts
    // embedded zero bytes too. NULL and a zero-length blob both give a null pointer, hence an
    // empty string.
    const void* bytes = sqlite3_column_blob(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

// Ask this before reading the column, since SQLite leaves the type undefined after a conversion.
bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

}  // namespace ballpoint
