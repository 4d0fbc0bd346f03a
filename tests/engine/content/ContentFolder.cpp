/*
 * Gives each test a content folder of its own under the temporary directory and removes it with
 * the object.
 */
#include "tests/engine/content/ContentFolder.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "engine/content/ContentRoot.h"

namespace ballpoint {

namespace {
std::atomic<int> _nextFolder{0};
}  // namespace

ContentFolder::ContentFolder() {
    // The process id keeps test programs running in parallel apart, and the counter separates
    // folders within one process.
    _root = std::filesystem::temp_directory_path() /
            ("ballpoint-content-" + std::to_string(::getpid()) + "-" + std::to_string(_nextFolder++)) / "content";
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(_root.parent_path());
    std::filesystem::create_directories(_root);
}

ContentFolder::~ContentFolder() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::filesystem::remove_all(_root.parent_path(), ignored);
}

void ContentFolder::Write(std::string_view relativePath, std::string_view text) const {
    const std::filesystem::path path = _root / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path RepositoryContent() { return DefaultContentRoot(); }

}  // namespace ballpoint
