#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// Bytes read in order from a file or from memory, so that a reader streams either the same way.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Fills `into` from the current place; fewer bytes (maybe 0) only at the end.
    virtual Result<std::size_t> Read(std::span<std::uint8_t> into) = 0;
    // Back to the first byte.
    virtual Result<void> Rewind() = 0;
    // Bytes in all.
    virtual std::uint64_t Size() const = 0;
};

// Keeps its own copy of the bytes.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    Result<std::size_t> Read(std::span<std::uint8_t> into) override;
    Result<void> Rewind() override;
    std::uint64_t Size() const override { return _bytes.size(); }

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _position = 0;
};

// A regular file, open until the source dies. Folders, devices and pipes are refused before any
// byte is read (a pipe or a device can block or never end).
class FileByteSource final : public ByteSource {
public:
    // Errors say what is wrong without naming the file; the caller names it.
    static Result<std::unique_ptr<FileByteSource>> Open(const std::filesystem::path& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    Result<std::size_t> Read(std::span<std::uint8_t> into) override;
    Result<void> Rewind() override;
    std::uint64_t Size() const override { return _size; }

private:
    FileByteSource(int descriptor, std::uint64_t size) : _descriptor(descriptor), _size(size) {}

    int _descriptor;
    std::uint64_t _size;
};

}  // namespace ballpoint
