#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ballpoint {

// One prepared statement; finalized when destroyed. Values always go in through bound
// parameters (1-based), never through the text of the statement.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* database, sqlite3_stmt* statement);
    // Prepares `sql` on `database`; IsValid() is false and ErrorMessage() says why on failure.
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return _statement != nullptr; }

    // Texts are copied by the library, so the view need only live for the call.
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void BindBlob(int index, std::string_view bytes);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code; on error ErrorMessage() says why.
    int Step();
    // Steps until done and resets; SQLITE_DONE on success.
    int Run();
    // Ready to run again with fresh bindings.
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // Blobs too: the bytes are read as they are.
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

    const std::string& ErrorMessage() const { return _errorMessage; }

private:
    sqlite3* _database = nullptr;
    sqlite3_stmt* _statement = nullptr;
    std::string _errorMessage;
};

}  // namespace ballpoint
