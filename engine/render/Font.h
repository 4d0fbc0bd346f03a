#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"

namespace ballpoint {

class Texture;

// One glyph's metrics in em units (1 = the font size) and where it lies in the atlas.
struct Glyph {
    float advance = 0;
    Vector2 bearing;  // from the pen on the baseline to the bitmap's top-left corner, y up
    Vector2 size;
    Vector2 uvMin;    // bottom-left in the atlas
    Vector2 uvMax;
    bool hasBitmap = false;
};

// A TrueType font rasterised on demand into one atlas texture (white, coverage in alpha). Glyphs
// never move once placed, so laid-out text stays valid while the atlas fills. Codepoints the font
// lacks fall back to '?'; when the atlas is full further glyphs are drawn as blanks.
class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // pixelSize is the em size the atlas is rasterised at.
    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& path, int pixelSize = 64);
    // DejaVu Sans, loaded once; null (with one error in the log) when the file is missing.
    static std::shared_ptr<Font> Default();

    const Glyph& GetGlyph(char32_t codepoint);
    // In em units: ascender above the baseline (positive), descender below it (negative), and the
    // distance between baselines.
    float Ascender() const { return _ascender; }
    float Descender() const { return _descender; }
    float LineHeight() const { return _lineHeight; }

    const std::shared_ptr<Texture>& Atlas() const { return _atlas; }

private:
    struct FaceHandle;
    Font(std::unique_ptr<FaceHandle> face, int pixelSize);
    bool Rasterise(char32_t codepoint, Glyph& glyph);

    std::unique_ptr<FaceHandle> _face;
    int _pixelSize;
    float _ascender = 0.8f;
    float _descender = -0.2f;
    float _lineHeight = 1.2f;
    std::shared_ptr<Texture> _atlas;
    std::unordered_map<char32_t, Glyph> _glyphs;
    int _penX = 1;
    int _penY = 1;
    int _rowHeight = 0;
};

}  // namespace ballpoint
