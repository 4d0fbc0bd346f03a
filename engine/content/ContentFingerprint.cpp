/*
 * Reduces a content folder to one 64-bit FNV-1a hash. Of lists the regular files, keeps those
 * Counts accepts, sorts their relative paths, then feeds each path, its bytes and its length
 * through Hash into one running value. A file that cannot be opened or read ends the run with an
 * Error, so a partial number never comes back.
 */
#include "engine/content/ContentFingerprint.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace ballpoint {

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

void Hash(std::uint64_t& hash, const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // The unsigned cast matters: where char is signed, a byte above 0x7F would be
        // sign-extended and flip the upper bits too, giving another number on another platform.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= FNV_PRIME;
    }
}

bool Counts(const std::filesystem::path& relative) {
    if (relative.extension() == ".md") return false;
    // Only the first path element is compared, so replays/a.json is left out while
    // data/replays/a.json counts.
    return relative.begin() == relative.end() || *relative.begin() != "replays";
}

}  // namespace

Result<std::uint64_t> ContentFingerprint::Of(const std::filesystem::path& contentRoot) {
    std::error_code error;
    std::vector<std::string> files;
    for (std::filesystem::recursive_directory_iterator it(contentRoot, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::filesystem::path relative = it->path().lexically_relative(contentRoot);
        if (Counts(relative)) files.push_back(relative.generic_string());
    }
    if (error) return Error{"content folder " + contentRoot.string() + ": cannot be listed (" + error.message() + ")"};
    // The order of a folder listing is the file system's; the fingerprint must not depend on it.
    std::sort(files.begin(), files.end());

    std::uint64_t hash = FNV_OFFSET;
    std::vector<char> buffer(1 << 16);
    for (const std::string& file : files) {
        // The extra byte is the terminating null, which marks where the path stops and the file's
        // bytes start.
        Hash(hash, file.c_str(), file.size() + 1);
        std::ifstream in(contentRoot / file, std::ios::binary);
        if (!in) return Error{"content file " + (contentRoot / file).string() + ": cannot be opened"};
        std::uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read normally comes up short and sets the stream's fail state, yet its
            // bytes still count; gcount tells how many there are, 0 for an empty file.
            const auto got = static_cast<std::size_t>(in.gcount());
            Hash(hash, buffer.data(), got);
            size += got;
        }
        if (in.bad()) return Error{"content file " + (contentRoot / file).string() + ": cannot be read"};
        // The length ends each file, so bytes moved from one file to the next still change the number.
        for (int shift = 0; shift < 64; shift += 8) {
            // Low byte first by shifting, so the machine's byte order has no say: a size of 258 is
            // hashed as 2, 1 and six zeros.
            const char byte = static_cast<char>(size >> shift);
            Hash(hash, &byte, 1);
        }
    }
    return hash;
}

}  // namespace ballpoint
