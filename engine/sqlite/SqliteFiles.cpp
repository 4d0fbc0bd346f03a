/*
 * Moves an unusable database out of the way under a time-stamped name, and flattens text for
 * logging. The main file goes first and a failure there ends the move with an error; its companion
 * files follow, and their errors do not change the result.
 */
#include "engine/sqlite/SqliteFiles.h"

#include <ctime>
#include <system_error>

namespace ballpoint {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

Result<std::filesystem::path> MoveDatabaseAside(const std::filesystem::path& file, const std::string& what) {
    const std::string stamp = TimeStamp();
    std::filesystem::path aside;
    std::error_code error;
    // The first try uses the bare stamp; a second move within the same second ends in "-1", the
    // next in "-2".
    for (int attempt = 0;; ++attempt) {
        aside = file;
        aside += ".unreadable-" + stamp + (attempt == 0 ? "" : "-" + std::to_string(attempt));
        // The link itself is examined, so a dangling link also counts as a taken name. The check
        // matters because a rename replaces an existing file.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) break;
        if (attempt == 1000) return Error{"Cannot find a free name to move " + Quoted(file) + " aside"};
    }
    std::filesystem::rename(file, aside, error);
    if (error) {
        return Error{"Cannot move the unreadable " + what + " " + Quoted(file) + " aside to " + Quoted(aside) + ": " +
                     error.message()};
    }
    // A log left beside a file that is gone would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        // The suffix goes after the whole new name, which is where SQLite looks for the log of the
        // moved file.
        std::filesystem::path companionAside = aside;
        companionAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(companion, ignored)) std::filesystem::rename(companion, companionAside, ignored);
    }
    return aside;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace ballpoint
