/*
 * Holds an image as a flat array of RGBA bytes and reads it back by texel or blended between
 * texels. Reads pass their coordinates through the wrap mode, while single-texel writes outside
 * the image are dropped. Writing a texel moves the version number that backends compare.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PngCodec.h"
#include "engine/render/RenderResourceId.h"

namespace ballpoint {

namespace {

std::uint8_t ToByte(float value) {
    // Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
}

}  // namespace

// Sizes below 1 are raised to 1, so WrapCoordinate never divides by zero or clamps to an empty
// range.
Texture::Texture(int width, int height, Color fill)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _id(RenderResourceId::Next()) {
    _texels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    const std::uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < _texels.size(); i += 4) std::copy(texel, texel + 4, _texels.begin() + static_cast<long>(i));
}

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::filesystem::path& path) {
    auto image = PngCodec::Read(path);
    if (!image) return Error{image.ErrorMessage()};
    auto texture = std::make_shared<Texture>(image->width, image->height);
    texture->_texels = std::move(image->rgba);
    texture->_name = path.stem().string();
    return texture;
}

Result<void> Texture::SavePng(const std::filesystem::path& path) const {
    return PngCodec::Write(path, PngImage{_width, _height, _texels});
}

int Texture::WrapCoordinate(int value, int size) const {
    if (_wrap == TextureWrap::Clamp) return std::clamp(value, 0, size - 1);
    // In C++ the remainder keeps the sign of the dividend: with size 4, -1 % 4 is -1, and adding 4
    // gives texel 3.
    const int wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

Color Texture::GetPixel(int x, int y) const {
    const auto index = (static_cast<std::size_t>(WrapCoordinate(y, _height)) * static_cast<std::size_t>(_width) +
                        static_cast<std::size_t>(WrapCoordinate(x, _width))) * 4;
    return Color::FromRgba8(_texels[index], _texels[index + 1], _texels[index + 2], _texels[index + 3]);
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const auto index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    _texels[index] = ToByte(color.r);
    _texels[index + 1] = ToByte(color.g);
    _texels[index + 2] = ToByte(color.b);
    _texels[index + 3] = ToByte(color.a);
    ++_version;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // NaN and infinity have no int value, so they must be caught before the casts below.
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::Black();
    // Texel centres sit at half-texel offsets, so shift before splitting into cell and fraction.
    const float x = u * static_cast<float>(_width) - 0.5f;
    const float y = v * static_cast<float>(_height) - 0.5f;
    // floor and not a plain cast, which would round negatives towards zero. With width 4, u = 0
    // gives x = -0.5, cell -1 and fraction 0.5: Repeat blends texels 3 and 0, Clamp reads texel 0
    // twice.
    const float x0f = std::floor(x);
    const float y0f = std::floor(y);
    const float fx = x - x0f;
    const float fy = y - y0f;
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::LerpUnclamped(bottom, top, fy);
}

}  // namespace ballpoint
