#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ballpoint {

// A content folder of its own for one test, in the temporary directory, removed afterwards.
class ContentFolder {
public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // Writes a file at a path inside the folder, making its folders.
    void Write(std::string_view relativePath, std::string_view text) const;

private:
    std::filesystem::path _root;
};

// The repository's own content folder (BALLPOINT_SOURCE_DIR is set by ctest for every test).
std::filesystem::path RepositoryContent();

}  // namespace ballpoint
