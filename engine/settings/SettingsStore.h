#pragma once

#include "engine/core/Result.h"
#include "engine/settings/SettingsValue.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ballpoint {

class SettingsDatabase;

// The persistent key-value settings store: integers, floats and texts by key.
//
// Reads and sets touch memory only; Flush writes every change since the last flush in one
// transaction, so a file on disk always holds the state after some whole flush.
//
// The file uses a write-ahead log with synchronous=NORMAL. A killed process cannot lose or tear
// a committed flush: the commit is in the log (already handed to the system) before Flush
// returns, and the main file is only touched by checkpoints, which are replayed from the log if
// interrupted. With the rollback journal the main file is overwritten in place on every commit
// and a killed process relies on a hot journal to undo it. NORMAL skips the per-commit sync: a
// power cut may drop the newest flushes, but never leaves a damaged file, and a frame does not
// wait for the disk.
//
// Keys and values are outside input and always reach the file through bound parameters.
class SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.db";

    // Creates the folder if missing and opens folder / FILE_NAME. A folder that cannot be created
    // or written gives an Error naming it. A file that is not a settings database (random bytes,
    // another program's, another layout, truncated) is moved aside beside it, logged once, and the
    // store starts empty. A single unreadable row is dropped, logged, and deleted by the next flush.
    // Another copy of the game opening or creating the same file at that moment is waited for.
    static Result<std::unique_ptr<SettingsStore>> OpenInFolder(const std::filesystem::path& folder);
    // No file at all; Flush only forgets the pending changes.
    static std::unique_ptr<SettingsStore> InMemory();
    // $XDG_DATA_HOME/ballpoint when that is an absolute path, else ~/.local/share/ballpoint.
    static std::filesystem::path DefaultDataFolder();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key keeps the type it was last set with; reading it as another type gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setting with another type replaces both value and type. Setting the same value (bit for bit)
    // is not a change. A float that is not finite is refused with a warning, the old value kept.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes in one transaction. On failure they stay pending (the next flush
    // retries them) and the Error names the file. Never waits for a lock held elsewhere.
    Result<void> Flush();
    bool HasPendingChanges() const;

    // Empty when in memory.
    const std::filesystem::path& FilePath() const { return _file; }

private:
    SettingsStore(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file, SettingsMap values);

    void Set(std::string_view key, SettingsValue value);

    std::unique_ptr<SettingsDatabase> _database;
    std::filesystem::path _file;
    SettingsMap _values;
    // Keys set or deleted since the last flush; a deleted key is one missing from _values.
    SettingsKeySet _changedKeys;
    // DeleteAll since the last flush: every stored row goes before _changedKeys are written.
    bool _clearFirst = false;
};

}  // namespace ballpoint
