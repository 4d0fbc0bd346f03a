/*
 * Supplies bytes from memory or from a regular file behind the same Read and Rewind. Read fills as
 * much of the buffer as it can and returns the count, so a count below the buffer's size means the
 * end was reached, and 0 for a non-empty buffer means nothing was left.
 */
#include "engine/xr/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ballpoint {

Result<std::size_t> MemoryByteSource::Read(std::span<std::uint8_t> into) {
    const std::size_t count = std::min(into.size(), _bytes.size() - _position);
    std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_position), count, into.begin());
    _position += count;
    return count;
}

Result<void> MemoryByteSource::Rewind() {
    _position = 0;
    return {};
}

Result<std::unique_ptr<FileByteSource>> FileByteSource::Open(const std::filesystem::path& path) {
    // Not blocking, so that opening a pipe with no writer returns at once to be refused.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Error{std::string("cannot be opened (") + std::strerror(errno) + ")"};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        return Error{std::string("cannot be read (") + std::strerror(error) + ")"};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Error{S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file"};
    }
    // From here the object owns the descriptor and its destructor closes it; the refusals above
    // close it themselves. The size is the one seen at opening.
    return std::unique_ptr<FileByteSource>(new FileByteSource(descriptor, static_cast<std::uint64_t>(status.st_size)));
}

FileByteSource::~FileByteSource() { ::close(_descriptor); }

Result<std::size_t> FileByteSource::Read(std::span<std::uint8_t> into) {
    std::size_t total = 0;
    while (total < into.size()) {
        // One read may return fewer bytes than asked before the end of the file, so the loop goes
        // on until the buffer is full or read gives 0.
        const ssize_t got = ::read(_descriptor, into.data() + total, into.size() - total);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the call before it read anything; trying again loses no data.
            if (errno == EINTR) continue;
            return Error{std::string("cannot be read (") + std::strerror(errno) + ")"};
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

Result<void> FileByteSource::Rewind() {
    if (::lseek(_descriptor, 0, SEEK_SET) != 0) return Error{std::string("cannot be read (") + std::strerror(errno) + ")"};
    return {};
}

}  // namespace ballpoint
