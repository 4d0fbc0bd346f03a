/*
 * Gives the fuzz targets a scratch folder, a quiet standard error and a check on error messages.
 */
#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"

namespace ballpoint {

// The process id keeps fuzzers running side by side out of each other's folders.
FuzzFolder::FuzzFolder(std::string_view name)
    : _path(std::filesystem::temp_directory_path() /
            ("ballpoint-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_path);
}

std::filesystem::path FuzzFolder::Write(std::string_view fileName, const std::uint8_t* data, std::size_t size) const {
    std::error_code ignored;
    // Emptied first, so that files from an earlier input cannot affect this one.
    for (const auto& entry : std::filesystem::directory_iterator(_path, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    const std::filesystem::path file = _path / fileName;
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

void KeepLogOffStandardError() {
    // The static initialiser runs once per process, however many inputs call this.
    static const bool removed = (Log::RemoveStandardErrorSink(), true);
    (void)removed;
}

void RequireOneLine(const std::string& message) {
    // Trapping makes the fuzzer record the input as a crash; a trailing newline is enough to
    // trigger it.
    if (message.empty() || message.find('\n') != std::string::npos) __builtin_trap();
}

}  // namespace ballpoint
