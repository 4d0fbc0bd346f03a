/*
 * Turns UTF-8 text into glyph quads placed in a rectangle and reports how large the text came out.
 * The bytes are decoded to code points, split into lines that are index ranges into the decoded
 * string, then walked with a pen that moves by each glyph's advance. Glyph and font metrics are in
 * em units and are scaled by the font size where they are used. Lines must be broken before the
 * first quad is placed, because vertical alignment needs the block height and horizontal alignment
 * needs each line's width.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Mesh.h"

namespace ballpoint {

namespace {

struct Line {
    // Both ends index the decoded code points, not the UTF-8 bytes.
    std::size_t begin;
    std::size_t end;  // exclusive, trailing spaces trimmed
    float width;
};

float Advance(Font& font, const std::u32string& text, std::size_t begin, std::size_t end, float size) {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += font.GetGlyph(text[i]).advance * size;
    return width;
}

// Without this, a trailing space would widen the line and shift centred or right-aligned text to
// the left.
std::size_t TrimEnd(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && text[end - 1] == U' ') --end;
    return end;
}

// Greedy breaking, one paragraph per '\n'. The result has at least one line: empty text gives one
// empty line, and a trailing '\n' adds another. With advances of 10 and a width of 50, "aa bbb cc"
// becomes "aa", "bbb" and "cc", since "aa bbb" would need 60.
std::vector<Line> BreakLines(Font& font, const std::u32string& text, const TextLayoutSettings& settings) {
    std::vector<Line> lines;
    const float maxWidth = settings.rect.size.x;
    const bool wrap = settings.wordWrapping && maxWidth > 0;
    std::size_t paragraphBegin = 0;
    while (paragraphBegin <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraphBegin);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        std::size_t lineBegin = paragraphBegin;
        std::size_t lastBreak = std::u32string::npos;  // index of the space that may end the line
        float width = 0;
        for (std::size_t i = paragraphBegin; i < paragraphEnd; ++i) {
            const float advance = font.GetGlyph(text[i]).advance * settings.fontSize;
            if (text[i] == U' ') lastBreak = i;
            // A space itself never starts a new line; it may hang over the edge and is trimmed
            // later. A word with no earlier space to break at stays whole and overflows the width.
            if (wrap && text[i] != U' ' && width + advance > maxWidth && lastBreak != std::u32string::npos &&
                lastBreak > lineBegin) {
                const std::size_t end = TrimEnd(text, lineBegin, lastBreak);
                lines.push_back({lineBegin, end, Advance(font, text, lineBegin, end, settings.fontSize)});
                lineBegin = lastBreak + 1;
                lastBreak = std::u32string::npos;
                // The characters after the break, up to and including this one, already belong to
                // the new line, so its width is measured again from them and not reset to zero.
                width = Advance(font, text, lineBegin, i + 1, settings.fontSize);
                continue;
            }
            width += advance;
        }
        const std::size_t end = TrimEnd(text, lineBegin, paragraphEnd);
        lines.push_back({lineBegin, end, Advance(font, text, lineBegin, end, settings.fontSize)});
        paragraphBegin = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace

// The lead byte gives the sequence length and its top bits; each continuation byte adds six more.
// C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
std::u32string TextLayout::Decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t codepoint = 0;
        if (lead < 0x80) {
            codepoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codepoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codepoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codepoint = lead & 0x07;
        } else {
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        // Only one byte is skipped, so decoding picks up again at the next byte. A cut-off E2 82
        // therefore yields two U+FFFD, one for each byte.
        if (!valid) {
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        result.push_back(codepoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

TextExtent TextLayout::Build(Font& font, std::string_view utf8, const TextLayoutSettings& settings, Mesh& mesh) {
    const std::u32string text = Decode(utf8);
    const std::vector<Line> lines = BreakLines(font, text, settings);
    const float size = settings.fontSize;
    const float lineHeight = font.LineHeight() * size * settings.lineSpacing;
    const float ascent = font.Ascender() * size;
    // Line spacing stretches the steps between baselines but not the first or last line. Three
    // lines with a step of 12, a size of 10, ascender 0.8 and descender -0.2 give 2 * 12 + 10 =
    // 34.
    const float blockHeight =
        static_cast<float>(lines.size() - 1) * lineHeight + (font.Ascender() - font.Descender()) * size;

    TextExtent extent;
    extent.lines = static_cast<int>(lines.size());
    extent.height = blockHeight;
    for (const Line& line : lines) extent.width = std::max(extent.width, line.width);

    const Rect& rect = settings.rect;
    // Relies on TextAlignment listing its values row by row, three to a row: value 5 gives column
    // 2 and row 1, middle right.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    float blockTop = rect.Max().y;
    if (row == 1) blockTop = rect.Center().y + blockHeight * 0.5f;
    if (row == 2) blockTop = rect.min.y + blockHeight;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    float baseline = blockTop - ascent;
    for (const Line& line : lines) {
        float pen = rect.min.x;
        if (column == 1) pen = rect.Center().x - line.width * 0.5f;
        if (column == 2) pen = rect.Max().x - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& glyph = font.GetGlyph(text[i]);
            // A glyph without a bitmap, such as a space, adds no quad but still moves the pen
            // below.
            if (glyph.hasBitmap) {
                const float left = pen + glyph.bearing.x * size;
                const float top = baseline + glyph.bearing.y * size;
                const float right = left + glyph.size.x * size;
                const float bottom = top - glyph.size.y * size;
                // Taken before the four corners are appended, so the six indices point at this
                // quad: the second quad starts at 4 and uses 4, 5, 6 and 4, 6, 7.
                const auto first = static_cast<std::uint32_t>(vertices.size());
                vertices.insert(vertices.end(), {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}});
                uvs.insert(uvs.end(), {{glyph.uvMin.x, glyph.uvMax.y}, glyph.uvMax, {glyph.uvMax.x, glyph.uvMin.y}, glyph.uvMin});
                colors.insert(colors.end(), 4, Color::White());
                triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
            pen += glyph.advance * size;
        }
        baseline -= lineHeight;
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetUvs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(triangles));
    return extent;
}

}  // namespace ballpoint
