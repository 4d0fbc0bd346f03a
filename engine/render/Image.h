#pragma once

#include <memory>

#include "engine/render/Graphic.h"

namespace ballpoint {

class Texture;

// A filled rectangle of one colour, optionally showing a texture stretched over it.
class Image final : public Graphic {
public:
    Image() = default;

    std::shared_ptr<Texture> texture;

    GraphicKind Kind() const override { return GraphicKind::Image; }
};

}  // namespace ballpoint
