#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// Eight-bit RGBA pixels, row 0 at the bottom (the GL and texture-coordinate convention).
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG files to and from PngImage. PNG stores the top row first; the codec flips rows both ways.
class PngCodec {
public:
    static Result<PngImage> Read(const std::filesystem::path& path);
    static Result<void> Write(const std::filesystem::path& path, const PngImage& image);
};

}  // namespace ballpoint
