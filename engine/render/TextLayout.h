#pragma once

#include <string_view>

#include "engine/render/Rect.h"
#include "engine/render/TextAlignment.h"

namespace ballpoint {

class Font;
class Mesh;

struct TextLayoutSettings {
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrapping = true;
    float lineSpacing = 1.0f;
    Rect rect;
};

// The measured extent of laid-out text.
struct TextExtent {
    float width = 0;
    float height = 0;
    int lines = 0;
};

// Lays UTF-8 text out in a rectangle as one quad per visible glyph (clockwise, facing -z, white
// vertex colour, atlas coordinates), and measures it.
class TextLayout {
public:
    static TextExtent Build(Font& font, std::string_view text, const TextLayoutSettings& settings, Mesh& mesh);
    // Decodes UTF-8; invalid bytes become U+FFFD.
    static std::u32string Decode(std::string_view text);
};

}  // namespace ballpoint
