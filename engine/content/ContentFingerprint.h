#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Result.h"

namespace ballpoint {

// One number for what a content folder makes the game do: every file the game reads, by relative
// path and bytes. Recorded games (replays/) and notes for people (*.md) are left out, since they
// change nothing a recorded game meets. Errors name the file that cannot be read.
class ContentFingerprint {
public:
    static Result<std::uint64_t> Of(const std::filesystem::path& contentRoot);
};

}  // namespace ballpoint
