/*
 * Turns a label's text and layout settings into a mesh, on demand. The mesh and both preferred
 * sizes are read through methods that call Rebuild first, so the public fields can be set directly
 * without any notice. Rebuild compares a hash of the settings, and the text itself, with those of
 * the last build and lays the text out again only when something differs.
 */
#include "engine/render/TextLabel.h"

#include <bit>
#include <functional>

#include "engine/content/Registration.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"

namespace ballpoint {

namespace {

// Each step also mixes in shifted copies of the hash so far, so the order of the calls matters and
// must be the same in every build.
void Mix(std::uint64_t& hash, std::uint64_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); }

}  // namespace

TextLabel::~TextLabel() = default;

const std::shared_ptr<Mesh>& TextLabel::TextMesh() {
    Rebuild();
    return _mesh;
}

float TextLabel::PreferredWidth() {
    Rebuild();
    return _preferredWidth;
}

float TextLabel::PreferredHeight() {
    Rebuild();
    return _preferredHeight;
}

void TextLabel::Rebuild() {
    const std::shared_ptr<Font> font = _font ? _font : Font::Default();
    if (!font) {
        // Once a font is available again, the missing mesh forces a new build even if the key and
        // text match the last one.
        _mesh.reset();
        return;
    }
    const Rect rect = LocalRect();
    std::uint64_t key = 0;
    // Floats go in by their bits, so even the smallest change of size, spacing or rectangle alters
    // the input to the hash.
    Mix(key, std::bit_cast<std::uint32_t>(fontSize));
    Mix(key, static_cast<std::uint64_t>(alignment));
    Mix(key, wordWrapping ? 1 : 0);
    Mix(key, std::bit_cast<std::uint32_t>(lineSpacing));
    Mix(key, std::bit_cast<std::uint32_t>(rect.min.x));
    Mix(key, std::bit_cast<std::uint32_t>(rect.min.y));
    Mix(key, std::bit_cast<std::uint32_t>(rect.size.x));
    Mix(key, std::bit_cast<std::uint32_t>(rect.size.y));
    Mix(key, std::hash<const Font*>{}(font.get()));
    // The text is compared in full rather than hashed, so two different texts can never be taken
    // for the same one.
    if (_built && key == _builtKey && _text == _builtText && _mesh) return;

    // Later builds refill the same mesh, so whoever holds the pointer from TextMesh sees the new
    // text.
    if (!_mesh) _mesh = std::make_shared<Mesh>("Text");
    const TextExtent extent = TextLayout::Build(*font, _text, {fontSize, alignment, wordWrapping, lineSpacing, rect}, *_mesh);
    _preferredWidth = extent.width;
    _preferredHeight = extent.height;
    _builtKey = key;
    _builtText = _text;
    _built = true;
}

namespace {
const ComponentRegistration<TextLabel> REGISTRATION("TextLabel");
const EnumRegistration<TextAlignment> ALIGNMENT_NAMES(
    "TextAlignment", {{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
                      {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
                      {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                      {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                      {"BottomRight", TextAlignment::BottomRight}});
}  // namespace

// Zero, negative and NaN font sizes all fail the comparison below and get the message.
void TextLabel::Describe(Describer<TextLabel>& describer) {
    describer.Base<Graphic>()
        .Property("text", &TextLabel::Text, &TextLabel::SetText)
        .Field("fontSize", &TextLabel::fontSize,
               [](const float& size) { return size > 0.0f ? std::string() : std::string("must be above 0"); })
        .Field("alignment", &TextLabel::alignment)
        .Field("wordWrapping", &TextLabel::wordWrapping)
        .Field("lineSpacing", &TextLabel::lineSpacing)
        .Property("font", &TextLabel::GetFont, &TextLabel::SetFont);
}

}  // namespace ballpoint
