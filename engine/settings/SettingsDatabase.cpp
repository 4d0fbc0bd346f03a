#include "engine/settings/SettingsDatabase.h"

#include "engine/core/Log.h"
#include "engine/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace ballpoint {

namespace {

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// The kind column holds the SettingsValue index. The value column has no declared type, so the
// library keeps each value exactly as bound (a REAL stays a REAL, even -0.0 or 2.0).
// Marks the file as a settings file of this game in its header.
constexpr std::int64_t APPLICATION_ID = 0x42505354;

// Long enough for another copy of the game to create or mark the file; short enough that a lock
// held for good still lets the caller report it.
constexpr std::chrono::milliseconds OPEN_BUSY_TIMEOUT{2000};

enum Kind : std::int64_t { KIND_INT = 0, KIND_FLOAT = 1, KIND_TEXT = 2 };

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::optional<SettingsValue> DecodeValue(const SqliteStatement& row) {
    if (row.ColumnType(1) != SQLITE_INTEGER) return std::nullopt;
    const int valueType = row.ColumnType(2);
    switch (row.ColumnInt(1)) {
        case KIND_INT: {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t value = row.ColumnInt(2);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return SettingsValue(static_cast<int>(value));
        }
        case KIND_FLOAT: {
            // Only finite numbers are stored, so NULL (a NaN as the library binds it) or an
            // infinity is damage, as is a double beyond a float.
            if (valueType != SQLITE_FLOAT) return std::nullopt;
            const double value = row.ColumnDouble(2);
            if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
            return SettingsValue(static_cast<float>(value));
        }
        case KIND_TEXT:
            if (valueType != SQLITE_TEXT) return std::nullopt;
            return SettingsValue(row.ColumnText(2));
        default:
            return std::nullopt;
    }
}

void BindValue(SqliteStatement& statement, const SettingsValue& value) {
    statement.BindInt(2, static_cast<std::int64_t>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
        statement.BindInt(3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        statement.BindDouble(3, static_cast<double>(*real));
    } else {
        statement.BindText(3, std::get<std::string>(value));
    }
}

}  // namespace

SettingsDatabase::SettingsDatabase(std::filesystem::path file) : _file(std::move(file)) {}

SettingsDatabase::~SettingsDatabase() = default;

Result<SettingsDatabase::Opened> SettingsDatabase::Open(const std::filesystem::path& file) {
    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(file));
    bool damaged = false;
    Result<SettingsMap> values = database->OpenAndLoad(damaged);
    if (!values && damaged) {
        database.reset();  // the file must be closed before it moves
        Result<std::filesystem::path> aside = MoveDatabaseAside(file, "settings file");
        if (!aside) return Error{aside.ErrorMessage()};
        Log::Warning("The settings file " + Quoted(file) + " could not be read (" + OneLine(values.ErrorMessage()) +
                     "); moved it aside to " + Quoted(aside.Value()) + " and started with no settings");
        database.reset(new SettingsDatabase(file));
        values = database->OpenAndLoad(damaged);
    }
    if (!values) return Error{"Cannot open the settings file " + Quoted(file) + ": " + values.ErrorMessage()};
    std::vector<std::string> dropped = std::move(database->_droppedKeys);
    return Opened{std::move(database), std::move(values).Value(), std::move(dropped)};
}

Result<SettingsMap> SettingsDatabase::OpenAndLoad(bool& damaged) {
    damaged = false;
    if (_connection.Open(_file) != SQLITE_OK) return Error{_connection.ErrorMessage()};
    // Opening may need to write (a new file's layout, the mark), so it waits for another opener;
    // flushes never wait, they are retried the next frame.
    _connection.SetBusyTimeout(OPEN_BUSY_TIMEOUT);

    // Only reads until the file is known to be ours, so a foreign file is moved aside untouched.
    SqliteStatement id = _connection.Prepare("PRAGMA application_id");
    if (!id.IsValid()) {
        damaged = IsDamagedContentCode(_connection.ErrorCode());
        return Error{_connection.ErrorMessage()};
    }
    if (const int read = id.Step(); read != SQLITE_ROW) {
        damaged = IsDamagedContentCode(read);
        return Error{id.ErrorMessage()};
    }
    const std::int64_t applicationId = id.ColumnInt(0);
    id = SqliteStatement();
    // Files written before the store marked them carry no id; their layout is checked below.
    if (applicationId != 0 && applicationId != APPLICATION_ID) {
        damaged = true;
        return Error{"it belongs to another program (application id " + std::to_string(applicationId) + ")"};
    }

    SqliteStatement schema = _connection.Prepare("SELECT type, name FROM sqlite_master");
    if (!schema.IsValid()) {
        damaged = IsDamagedContentCode(_connection.ErrorCode());
        return Error{_connection.ErrorMessage()};
    }
    bool empty = true;
    bool hasTable = false;
    int code = SQLITE_ROW;
    while ((code = schema.Step()) == SQLITE_ROW) {
        empty = false;
        if (schema.ColumnText(0) == "table" && schema.ColumnText(1) == "settings") hasTable = true;
    }
    if (code != SQLITE_DONE) {
        damaged = IsDamagedContentCode(code);
        return Error{schema.ErrorMessage()};
    }
    schema = SqliteStatement();

    SettingsMap values;
    if (!empty) {
        if (!hasTable) {
            // A database of something else is as unusable to us as random bytes.
            damaged = true;
            return Error{"it has no settings table"};
        }
        if (Result<void> shape = CheckTableShape(damaged); !shape) return Error{shape.ErrorMessage()};
        Result<SettingsMap> rows = LoadRows(damaged);
        if (!rows) return rows;
        values = std::move(rows).Value();
    }
    if (Result<void> ready = PrepareForWriting(empty, applicationId == APPLICATION_ID); !ready) return Error{ready.ErrorMessage()};
    return values;
}

Result<void> SettingsDatabase::CheckTableShape(bool& damaged) {
    struct Column {
        const char* name;
        const char* type;
        bool key;
    };
    static constexpr Column EXPECTED[] = {{"key", "TEXT", true}, {"kind", "INTEGER", false}, {"value", "", false}};

    SqliteStatement info = _connection.Prepare("SELECT name, type, pk FROM pragma_table_info('settings')");
    if (!info.IsValid()) {
        damaged = IsDamagedContentCode(_connection.ErrorCode());
        return Error{_connection.ErrorMessage()};
    }
    std::size_t count = 0;
    int code = SQLITE_ROW;
    while ((code = info.Step()) == SQLITE_ROW) {
        const bool expected = count < std::size(EXPECTED) && info.ColumnText(0) == EXPECTED[count].name &&
                              info.ColumnText(1) == EXPECTED[count].type &&
                              (info.ColumnInt(2) != 0) == EXPECTED[count].key;
        if (!expected) {
            damaged = true;
            return Error{"the settings table has an unexpected column " + info.ColumnText(0)};
        }
        ++count;
    }
    if (code != SQLITE_DONE) {
        damaged = IsDamagedContentCode(code);
        return Error{info.ErrorMessage()};
    }
    if (count != std::size(EXPECTED)) {
        damaged = true;
        return Error{"the settings table lacks columns"};
    }
    return {};
}

Result<SettingsMap> SettingsDatabase::LoadRows(bool& damaged) {
    // A scan alone would miss damage in pages it never visits, which a later write could trip on.
    SqliteStatement check = _connection.Prepare("PRAGMA quick_check");
    if (!check.IsValid()) return Error{_connection.ErrorMessage()};
    int code = check.Step();
    if (code != SQLITE_ROW) {
        damaged = IsDamagedContentCode(code);
        return Error{check.ErrorMessage()};
    }
    if (std::string verdict = check.ColumnText(0); verdict != "ok") {
        damaged = true;
        return Error{verdict};
    }
    check = SqliteStatement();

    SqliteStatement rows = _connection.Prepare("SELECT key, kind, value FROM settings");
    if (!rows.IsValid()) return Error{_connection.ErrorMessage()};
    SettingsMap values;
    while ((code = rows.Step()) == SQLITE_ROW) {
        std::optional<SettingsValue> value = DecodeValue(rows);
        if (rows.ColumnType(0) == SQLITE_TEXT && value) {
            values.emplace(rows.ColumnText(0), std::move(*value));
            continue;
        }
        // One bad row costs that setting alone, not every other one in the file.
        Log::Warning("The setting \"" + rows.ColumnText(0) + "\" in the settings file " + Quoted(_file) +
                     " has a value of the wrong kind or out of range; dropped it");
        if (rows.ColumnType(0) == SQLITE_TEXT) _droppedKeys.push_back(rows.ColumnText(0));
    }
    if (code != SQLITE_DONE) {
        damaged = IsDamagedContentCode(code);
        return Error{rows.ErrorMessage()};
    }
    return values;
}

Result<void> SettingsDatabase::PrepareForWriting(bool createTable, bool marked) {
    // Write-ahead log: a commit only appends to the log, so a killed process leaves the main file
    // as it was, and the next open replays committed frames and drops a torn tail.
    Result<std::string> mode = _connection.UseWriteAheadLog(OPEN_BUSY_TIMEOUT);
    if (!mode) return Error{mode.ErrorMessage()};
    if (mode.Value() != "wal") return Error{"the file cannot use a write-ahead log"};
    if (_connection.Execute("PRAGMA synchronous=NORMAL") != SQLITE_DONE) return Error{_connection.ErrorMessage()};
    if (createTable && _connection.Execute(CREATE_TABLE) != SQLITE_DONE) return Error{_connection.ErrorMessage()};
    // Marked once; a file that is already needs no write here, so a lock held elsewhere does not
    // stop the game from starting (its flushes say so instead).
    if (!marked && _connection.Execute("PRAGMA application_id = " + std::to_string(APPLICATION_ID)) != SQLITE_DONE) {
        return Error{_connection.ErrorMessage()};
    }

    _begin = _connection.Prepare("BEGIN IMMEDIATE");
    _commit = _connection.Prepare("COMMIT");
    _rollback = _connection.Prepare("ROLLBACK");
    _upsert = _connection.Prepare(
        "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    _deleteOne = _connection.Prepare("DELETE FROM settings WHERE key = ?1");
    _deleteAll = _connection.Prepare("DELETE FROM settings");
    for (const SqliteStatement* statement : {&_begin, &_commit, &_rollback, &_upsert, &_deleteOne, &_deleteAll}) {
        if (!statement->IsValid()) return Error{_connection.ErrorMessage()};
    }
    _connection.SetBusyTimeout(std::chrono::milliseconds::zero());
    return {};
}

Result<void> SettingsDatabase::Write(bool clearFirst, const SettingsKeySet& changedKeys, const SettingsMap& values) {
    if (_begin.Run() != SQLITE_DONE) return Abandon(_begin.ErrorMessage());
    if (clearFirst && _deleteAll.Run() != SQLITE_DONE) return Abandon(_deleteAll.ErrorMessage());
    for (const std::string& key : changedKeys) {
        const auto found = values.find(key);
        SqliteStatement& statement = found == values.end() ? _deleteOne : _upsert;
        statement.BindText(1, key);
        if (found != values.end()) BindValue(statement, found->second);
        if (statement.Run() != SQLITE_DONE) return Abandon(statement.ErrorMessage());
    }
    if (_commit.Run() != SQLITE_DONE) return Abandon(_commit.ErrorMessage());
    return {};
}

Result<void> SettingsDatabase::Abandon(const std::string& reason) {
    if (_connection.InTransaction()) (void)_rollback.Run();
    return Error{"Cannot write the settings file " + Quoted(_file) + ": " + reason};
}

}  // namespace ballpoint
