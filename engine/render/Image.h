#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/render/Graphic.h"

namespace ballpoint {

class Texture;

// A filled rectangle of one colour, optionally showing a texture stretched over it.
class Image final : public Graphic {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Image>& describer);

    Image() = default;

    std::shared_ptr<Texture> texture;

    GraphicKind Kind() const override { return GraphicKind::Image; }
};

}  // namespace ballpoint
