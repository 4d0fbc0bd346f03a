/*
 * Converts between PNG files and bottom-up RGBA memory through libpng's simplified png_image
 * interface. Failures come back as an Error with the path in its text.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>

namespace ballpoint {

Result<PngImage> PngCodec::Read(const std::filesystem::path& path) {
    png_image png;
    // libpng expects this struct zeroed, with its version set, before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return Error{"Cannot read PNG '" + path.string() + "': " + png.message};
    }
    // Set before the size and stride macros, which work from the format: a 3 x 2 image takes 24
    // bytes, 12 a row.
    png.format = PNG_FORMAT_RGBA;
    PngImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // A negative stride makes libpng write the top row last, which is our bottom-up order.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), -stride, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        return Error{"Cannot decode PNG '" + path.string() + "': " + message};
    }
    return image;
}

Result<void> PngCodec::Write(const std::filesystem::path& path, const PngImage& image) {
    // libpng is given no buffer length, so a short vector would be read past its end. A 3 x 2
    // image must hold exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return Error{"Cannot write PNG '" + path.string() + "': the image has no pixels or the wrong size"};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // The negative stride makes the buffer's last row the top of the picture.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), -stride, nullptr)) {
        return Error{"Cannot write PNG '" + path.string() + "': " + png.message};
    }
    return {};
}

}  // namespace ballpoint
