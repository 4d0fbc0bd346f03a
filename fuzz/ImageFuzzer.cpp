// Feeds arbitrary bytes to the image reader as a PNG file: pixels or one error line.
#include "engine/render/PngCodec.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ballpoint::FuzzFolder folder("image");
    const auto image = ballpoint::PngCodec::Read(folder.Write("image.png", data, size));
    if (!image) ballpoint::RequireOneLine(image.ErrorMessage());
    return 0;
}
