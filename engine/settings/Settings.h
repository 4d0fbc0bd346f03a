/*
 * Static shorthand over the settings store: each accessor fetches the store through Store() and
 * forwards its arguments unchanged. Sets therefore change memory only, and reach a file when the
 * settings module flushes at the end of the frame. Deleting keys has no shorthand here and goes
 * through Store() itself.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/settings/SettingsStore.h"

namespace ballpoint {

// The running engine's settings store, for game code ("tutorial_played", "table_x", ...).
// Requires a SettingsModule on the current engine.
class Settings {
public:
    static SettingsStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
};

}  // namespace ballpoint
