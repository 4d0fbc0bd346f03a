#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace ballpoint {

// Renames a database file that cannot be used to "<file>.unreadable-<UTC time>" beside it, with its
// write-ahead log and shared-memory files, so that nothing in it is lost and a new one can start.
// `what` names the file in the error ("the settings file").
Result<std::filesystem::path> MoveDatabaseAside(const std::filesystem::path& file, const std::string& what);

// Integrity reports span several lines; a log keeps one line per event.
std::string OneLine(std::string text);

}  // namespace ballpoint
