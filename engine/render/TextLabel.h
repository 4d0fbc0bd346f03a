#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/Describer.h"
#include "engine/render/Graphic.h"
#include "engine/render/TextAlignment.h"

namespace ballpoint {

class Font;
class Mesh;

// A run of text (UTF-8, '\n' breaks lines) laid out in its rectangle. fontSize is the height of the
// font's em in the rectangle's local units. With wordWrapping, lines break between words to fit
// the rectangle's width; text may overflow it vertically. Drawn with the default font (DejaVu Sans)
// unless given another.
class TextLabel final : public Graphic {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<TextLabel>& describer);

    TextLabel() = default;
    ~TextLabel() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrapping = true;
    float lineSpacing = 1.0f;

    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }

    // The laid-out glyph quads in the object's local plane, rebuilt when anything above changed;
    // null when there is no font to draw with.
    const std::shared_ptr<Mesh>& TextMesh();
    // Width and height of the laid-out text, in local units.
    float PreferredWidth();
    float PreferredHeight();

    GraphicKind Kind() const override { return GraphicKind::Text; }

private:
    void Rebuild();

    std::string _text;
    std::shared_ptr<Font> _font;
    std::shared_ptr<Mesh> _mesh;
    std::string _builtText;
    std::uint64_t _builtKey = 0;
    bool _built = false;
    float _preferredWidth = 0.0f;
    float _preferredHeight = 0.0f;
};

}  // namespace ballpoint
