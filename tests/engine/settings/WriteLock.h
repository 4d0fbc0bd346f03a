#pragma once

#include <filesystem>

struct sqlite3;

namespace ballpoint {

// Another connection holding the write lock of a settings file, so that flushes fail until it
// is destroyed.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* _database = nullptr;
};

}  // namespace ballpoint
