/*
 * Keeps the settings in a map that answers every read, beside a record of what the file still
 * lacks. Sets and deletes change the map and note the key in _changedKeys, while DeleteAll empties
 * both and raises _clearFirst. Flush hands all three to the database, which looks each changed key
 * up in the map to choose between writing and deleting its row. The record is dropped only after
 * that write succeeds.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/settings/SettingsDatabase.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace ballpoint {

namespace {

// Bit for bit, so that -0.0 replacing 0.0 or one NaN replacing another still counts as a change.
bool SameValue(const SettingsValue& a, const SettingsValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* real = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*real) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

template <class T>
const T* Find(const SettingsMap& values, std::string_view key) {
    const auto found = values.find(key);
    // get_if gives null for another type, so a mismatch reads like a missing key: an int 3 asked
    // for as a float gives the default.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file,
                             SettingsMap values)
    : _database(std::move(database)), _file(std::move(file)), _values(std::move(values)) {}

SettingsStore::~SettingsStore() = default;

Result<std::unique_ptr<SettingsStore>> SettingsStore::OpenInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    // Catches a path that exists but is no folder. A check that itself fails gives false and is
    // reported the same way.
    if (!error && !std::filesystem::is_directory(folder, ignored)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) return Error{"Cannot create the settings folder \"" + folder.string() + "\": " + error.message()};

    std::filesystem::path file = folder / FILE_NAME;
    Result<SettingsDatabase::Opened> opened = SettingsDatabase::Open(file);
    if (!opened) return Error{opened.ErrorMessage()};
    SettingsDatabase::Opened& parts = opened.Value();
    std::unique_ptr<SettingsStore> store(
        new SettingsStore(std::move(parts.database), std::move(file), std::move(parts.values)));
    // Missing from the values, so the next flush deletes their rows.
    for (std::string& key : parts.droppedKeys) store->_changedKeys.insert(std::move(key));
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, {}, {}));
}

std::filesystem::path SettingsStore::DefaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && std::filesystem::path(data).is_absolute()) {
        return std::filesystem::path(data) / "ballpoint";
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the folder is relative to the working directory.
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "ballpoint";
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(_values, key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(_values, key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(_values, key);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, SettingsValue(value)); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    // A stored NaN or infinity would be dropped as damage at the next load, so it never enters the
    // map.
    if (!std::isfinite(value)) {
        Log::Warning("The setting \"" + std::string(key) + "\" was not set to " + std::to_string(value) +
                     ": settings keep finite numbers only");
        return;
    }
    Set(key, SettingsValue(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, SettingsValue(std::string(value)));
}

void SettingsStore::Set(std::string_view key, SettingsValue value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        // Leaves the key unmarked, so setting the same value every frame causes no writes.
        if (SameValue(found->second, value)) return;
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    if (!_changedKeys.contains(key)) _changedKeys.emplace(key);
}

bool SettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) return;
    _values.erase(found);
    // Marked even if the key never reached the file; the delete then matches no row.
    if (!_changedKeys.contains(key)) _changedKeys.emplace(key);
}

void SettingsStore::DeleteAll() {
    _values.clear();
    // Earlier marks are moot once every row goes. DeleteAll followed by SetInt("a", 1) flushes as
    // a full delete and then one insert.
    _changedKeys.clear();
    _clearFirst = true;
}

Result<void> SettingsStore::Flush() {
    // A frame without changes opens no transaction.
    if (!HasPendingChanges()) return {};
    if (_database) {
        if (Result<void> written = _database->Write(_clearFirst, _changedKeys, _values); !written) return written;
    }
    _changedKeys.clear();
    _clearFirst = false;
    return {};
}

bool SettingsStore::HasPendingChanges() const { return _clearFirst || !_changedKeys.empty(); }

}  // namespace ballpoint
