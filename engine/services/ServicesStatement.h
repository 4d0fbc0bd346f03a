#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ballpoint {

// One prepared statement of the services database; finalized when destroyed. Names and values
// always go in through bound parameters (1-based), never through the text of the statement.
class ServicesStatement {
public:
    ServicesStatement() = default;
    // Prepares on `database`; IsValid() is false and ErrorMessage() says why on failure.
    ServicesStatement(sqlite3* database, std::string_view sql);
    ~ServicesStatement();
    ServicesStatement(ServicesStatement&& other) noexcept;
    ServicesStatement& operator=(ServicesStatement&& other) noexcept;
    ServicesStatement(const ServicesStatement&) = delete;
    ServicesStatement& operator=(const ServicesStatement&) = delete;

    bool IsValid() const { return _statement != nullptr; }

    void BindInt(int index, std::int64_t value);
    // Texts and blobs are copied by the library; the view need only live for the call.
    void BindText(int index, std::string_view value);
    void BindBlob(int index, std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or an error code; on error ErrorMessage() says why.
    int Step();
    // Steps until done, then resets and clears the bindings; true on success.
    bool Run();
    void Reset();

    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

    const std::string& ErrorMessage() const { return _errorMessage; }

private:
    sqlite3* _database = nullptr;
    sqlite3_stmt* _statement = nullptr;
    std::string _errorMessage;
};

}  // namespace ballpoint
