/*
 * Registers the image component for content files and adds its texture to the fields described by
 * Graphic.
 */
#include "engine/render/Image.h"

#include "engine/content/Registration.h"
#include "engine/render/Texture.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Image> REGISTRATION("Image");
}  // namespace

void Image::Describe(Describer<Image>& describer) {
    describer.Base<Graphic>().Field("texture", &Image::texture);
}

}  // namespace ballpoint
