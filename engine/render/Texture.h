#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Color.h"

namespace ballpoint {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

// A 2D image of 8-bit RGBA texels kept in memory (and mirrored on the GPU by a backend). Row 0 is
// the bottom of the image, so texture coordinate (0, 0) is the bottom-left corner and v grows
// upwards, as it does on meshes. Texel (x, y) covers [x, x + 1] x [y, y + 1] of the pixel grid, its
// centre at ((x + 0.5) / width, (y + 0.5) / height).
class Texture {
public:
    // A width x height texture filled with one colour.
    Texture(int width, int height, Color fill = Color::White());

    // Reads a PNG file (any bit depth or colour type; converted to 8-bit RGBA).
    static Result<std::shared_ptr<Texture>> LoadPng(const std::filesystem::path& path);
    Result<void> SavePng(const std::filesystem::path& path) const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Width() const { return _width; }
    int Height() const { return _height; }

    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) { _wrap = wrap; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }

    // Coordinates outside the image follow the wrap mode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // The four nearest texel centres blended by distance; u, v outside 0..1 follow the wrap mode.
    Color GetPixelBilinear(float u, float v) const;

    // Raw texels, row 0 at the bottom, four bytes per texel.
    const std::vector<std::uint8_t>& Texels() const { return _texels; }
    std::vector<std::uint8_t>& MutableTexels() { ++_version; return _texels; }

    // Backends re-upload when the version moves; SetPixel moves it too.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    int WrapCoordinate(int value, int size) const;

    std::string _name;
    int _width;
    int _height;
    TextureWrap _wrap = TextureWrap::Repeat;
    TextureFilter _filter = TextureFilter::Bilinear;
    std::vector<std::uint8_t> _texels;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace ballpoint
