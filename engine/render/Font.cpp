/*
 * Rasterises glyphs with FreeType the first time they are asked for and packs them into rows of
 * one atlas texture, from the bottom up. Load opens and sizes the face, the constructor reads its
 * line metrics, and the face stays open because Rasterise loads from it later. GetGlyph keeps each
 * result, fallbacks and blanks included, so a codepoint is rasterised at most once. Measures are
 * divided by the pixel size, which makes them independent of the atlas resolution.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace ballpoint {

namespace {

constexpr int ATLAS_SIZE = 1024;
constexpr int PADDING = 2;

}  // namespace

// The face goes before the library that owns it. Null members let a Load that fails half-way clean
// up just what it opened.
struct Font::FaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The face must already be sized, since the metrics depend on it. FreeType gives them in 1/64
// pixel: at 64 pixels an ascender of 3840 is 60 pixels, or 0.9375 em.
Font::Font(std::unique_ptr<FaceHandle> face, int pixelSize) : _face(std::move(face)), _pixelSize(pixelSize) {
    const FT_Size_Metrics& metrics = _face->face->size->metrics;
    const float em = static_cast<float>(pixelSize);
    _ascender = static_cast<float>(metrics.ascender) / 64.0f / em;
    _descender = static_cast<float>(metrics.descender) / 64.0f / em;
    _lineHeight = static_cast<float>(metrics.height) / 64.0f / em;
    _atlas = std::make_shared<Texture>(ATLAS_SIZE, ATLAS_SIZE, Color{1, 1, 1, 0});
    _atlas->SetName("Font Atlas");
    _atlas->SetWrap(TextureWrap::Clamp);
}

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& path, int pixelSize) {
    auto face = std::make_unique<FaceHandle>();
    if (FT_Init_FreeType(&face->library) != 0) return Error{"Cannot start the font rasteriser"};
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        return Error{"Cannot read font '" + path.string() + "'"};
    }
    // Sizes under 8 are raised to 8. The constructor gets the same raised value, as it divides the
    // metrics by it.
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(std::max(pixelSize, 8))) != 0) {
        return Error{"Font '" + path.string() + "' cannot be sized"};
    }
    return std::shared_ptr<Font>(new Font(std::move(face), std::max(pixelSize, 8)));
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failure is not tried again: later calls just return null.
        tried = true;
        auto loaded = Load(DEFAULT_PATH);
        if (loaded) {
            font = loaded.Value();
        } else {
            Log::Error(loaded.ErrorMessage() + "; text labels will not be drawn (install fonts-dejavu-core)");
        }
    }
    return font;
}

// The reference stays good as more glyphs are added, because unordered_map does not move its
// elements.
const Glyph& Font::GetGlyph(char32_t codepoint) {
    if (auto found = _glyphs.find(codepoint); found != _glyphs.end()) return found->second;
    Glyph glyph;
    // A missing glyph is stored as a copy of '?', sharing its place in the atlas. The test for '?'
    // itself ends the recursion when the font lacks that too; the glyph is then empty with no
    // advance.
    if (!Rasterise(codepoint, glyph) && codepoint != U'?') {
        glyph = GetGlyph(U'?');
    }
    return _glyphs.emplace(codepoint, glyph).first->second;
}

bool Font::Rasterise(char32_t codepoint, Glyph& glyph) {
    FT_Face face = _face->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph slot.
    if (index == 0 && codepoint != U' ') return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const float em = static_cast<float>(_pixelSize);
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f / em;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A space has an advance but no pixels, so it takes no room in the atlas.
    if (width == 0 || height == 0) return true;

    // Starts a new row above the tallest glyph of this one. With the pen at 1000, a glyph 30 wide
    // needs 1000 + 30 + 2 = 1032 > 1024 and moves to x = 1.
    if (_penX + width + PADDING > ATLAS_SIZE) {
        _penX = 1;
        _penY += _rowHeight + PADDING;
        _rowHeight = 0;
    }
    if (_penY + height + PADDING > ATLAS_SIZE) return true;  // full: a blank of the right width

    auto& texels = _atlas->MutableTexels();
    // With the pen at y = 1 and 10 rows, row 0 lands in atlas row 10 and row 9 in atlas row 1.
    for (int row = 0; row < height; ++row) {
        // Bitmap rows run top down; atlas rows bottom up.
        const int atlasRow = _penY + height - 1 - row;
        for (int column = 0; column < width; ++column) {
            // Rows are stepped by pitch, which can be larger than the width.
            const std::uint8_t coverage = bitmap.buffer[row * bitmap.pitch + column];
            const auto texel = (static_cast<std::size_t>(atlasRow) * ATLAS_SIZE + static_cast<std::size_t>(_penX + column)) * 4;
            texels[texel + 3] = coverage;
        }
    }
    glyph.hasBitmap = true;
    glyph.size = {static_cast<float>(width) / em, static_cast<float>(height) / em};
    glyph.bearing = {static_cast<float>(slot->bitmap_left) / em, static_cast<float>(slot->bitmap_top) / em};
    glyph.uvMin = {static_cast<float>(_penX) / ATLAS_SIZE, static_cast<float>(_penY) / ATLAS_SIZE};
    glyph.uvMax = {static_cast<float>(_penX + width) / ATLAS_SIZE, static_cast<float>(_penY + height) / ATLAS_SIZE};
    _penX += width + PADDING;
    _rowHeight = std::max(_rowHeight, height);
    return true;
}

}  // namespace ballpoint
