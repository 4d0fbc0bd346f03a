/*
 * Wraps one prepared SQLite statement and owns it from construction to destruction. Callers bind
 * values, then either Step through rows and read columns, or call Run when no rows are wanted. The
 * last failure's text is kept in _errorMessage, and Reset readies the statement for new values.
 */
#include "engine/services/ServicesStatement.h"

#include <sqlite3.h>

#include <utility>

namespace ballpoint {

ServicesStatement::ServicesStatement(sqlite3* database, std::string_view sql) : _database(database) {
    // The length is passed, so the text needs no end mark. With no tail pointer, SQL after the
    // first statement is ignored.
    const int code = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr);
    if (code != SQLITE_OK) {
        _errorMessage = sqlite3_errmsg(database);
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

// Finalizing null does nothing, which covers failed and moved-from statements.
ServicesStatement::~ServicesStatement() { sqlite3_finalize(_statement); }

ServicesStatement::ServicesStatement(ServicesStatement&& other) noexcept
    : _database(std::exchange(other._database, nullptr)),
      _statement(std::exchange(other._statement, nullptr)),
      _errorMessage(std::move(other._errorMessage)) {}

ServicesStatement& ServicesStatement::operator=(ServicesStatement&& other) noexcept {
    if (this != &other) {
        // The old statement is released before its pointer is overwritten, or it would leak.
        sqlite3_finalize(_statement);
        _database = std::exchange(other._database, nullptr);
        _statement = std::exchange(other._statement, nullptr);
        _errorMessage = std::move(other._errorMessage);
    }
    return *this;
}

void ServicesStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(_statement, index, static_cast<sqlite3_int64>(value));
}

void ServicesStatement::BindText(int index, std::string_view value) {
    // A null pointer would bind NULL, so an empty text needs a real (empty) buffer.
    sqlite3_bind_text64(_statement, index, value.empty() ? "" : value.data(), value.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void ServicesStatement::BindBlob(int index, std::string_view bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before
    // Step.
    sqlite3_bind_blob64(_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

int ServicesStatement::Step() {
    const int code = sqlite3_step(_statement);
    // Copied at once, because later calls on the same connection can replace SQLite's message.
    if (code != SQLITE_ROW && code != SQLITE_DONE) _errorMessage = sqlite3_errmsg(_database);
    return code;
}

// Rows are stepped over and dropped. The result is taken from the last step, so the reset does not
// affect it.
bool ServicesStatement::Run() {
    int code = Step();
    while (code == SQLITE_ROW) code = Step();
    Reset();
    return code == SQLITE_DONE;
}

void ServicesStatement::Reset() {
    sqlite3_reset(_statement);
    // sqlite3_reset keeps bound values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_clear_bindings(_statement);
}

std::int64_t ServicesStatement::ColumnInt(int column) const {
    return static_cast<std::int64_t>(sqlite3_column_int64(_statement, column));
}

std::string ServicesStatement::ColumnText(int column) const {
    // Blobs too: the bytes are read as they are.
    const void* bytes = sqlite3_column_blob(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    // NULL and an empty value both come back as an empty string; ColumnIsNull tells them apart.
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

bool ServicesStatement::ColumnIsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

}  // namespace ballpoint
