/*
 * Gives a test a directory of its own for the lifetime of one object, which should therefore be
 * declared before anything that keeps files open in it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ballpoint {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ballpoint-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so afterwards the pattern holds the real
        // path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~ScratchFolder() {
        // With an error code the removal does not throw, which would end the program from a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace ballpoint
