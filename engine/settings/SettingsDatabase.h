#pragma once

#include "engine/core/Result.h"
#include "engine/settings/SettingsValue.h"
#include "engine/sqlite/SqliteConnection.h"
#include "engine/sqlite/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ballpoint {

// The settings file: one table of (key, kind, value) rows. The journal and sync choices are
// argued in SettingsStore.h; this class keeps them and the file layout in one place.
class SettingsDatabase {
public:
    struct Opened {
        std::unique_ptr<SettingsDatabase> database;
        SettingsMap values;
        // Rows that could not be read (logged one by one); the next write deletes them.
        std::vector<std::string> droppedKeys;
    };

    // Opens the file, creating it when missing. A file whose bytes are not a settings database
    // (another program's by its application id, another layout, damage) is moved aside (with one
    // warning naming both paths) and replaced by an empty one. A row of the wrong kind or out of
    // range is dropped alone. Files out of reach give an Error naming the file.
    static Result<Opened> Open(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // One transaction: with clearFirst every stored row goes first; then each changed key is
    // written from values, or deleted when values lacks it. On failure nothing is written.
    Result<void> Write(bool clearFirst, const SettingsKeySet& changedKeys, const SettingsMap& values);

private:
    explicit SettingsDatabase(std::filesystem::path file);

    // The stored values, or why not; damaged tells bad content from a file out of reach.
    Result<SettingsMap> OpenAndLoad(bool& damaged);
    Result<void> CheckTableShape(bool& damaged);
    Result<SettingsMap> LoadRows(bool& damaged);
    Result<void> PrepareForWriting(bool createTable, bool marked);
    Result<void> Abandon(const std::string& reason);

    std::filesystem::path _file;
    std::vector<std::string> _droppedKeys;
    SqliteConnection _connection;
    SqliteStatement _begin;
    SqliteStatement _commit;
    SqliteStatement _rollback;
    SqliteStatement _upsert;
    SqliteStatement _deleteOne;
    SqliteStatement _deleteAll;
};

}  // namespace ballpoint
