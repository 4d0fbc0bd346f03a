#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace ballpoint {

class Collider;
class Material;
class MeshRenderer;
class Renderer;
class Slider;
class Texture;
class Transform;

// The colour disk that picks the paint colour. Its knob (a toolkit slider) is moved over it by
// hand; the colour of the disk's image straight under the knob becomes the colour of new pieces,
// of the brush and of the paint box, and the knob's place is kept in the settings store across
// runs. The colour is picked again whenever the knob's slider percentage changes (the knob's local
// x), once each time the palette is enabled, and not otherwise.
//
// Lives on the disk's object, which has a collider (the target of the colour ray; listed before the
// palette, so that it is in the physics when the palette is first enabled) and, on itself or below,
// the renderer whose material's main texture is the colour image. After a pause the knob goes back
// to its stored place.
class Palette : public Component {
public:
    static constexpr const char* SLIDER_X = "slider_x";
    static constexpr const char* SLIDER_Z = "slider_z";
    // Where a first run puts the knob, in its parent's space.
    static constexpr float DEFAULT_SLIDER_X = -0.0092f;
    static constexpr float DEFAULT_SLIDER_Z = 0.181f;
    // How far below the knob the disk is looked for.
    static constexpr float RAY_LENGTH = 1.0f;

    static void Describe(Describer<Palette>& describer);

    // The knob; only its transform and its change event are used.
    Ref<Slider> roundSlider;
    Color pickedColor = Color::Black();
    // Shows the picked colour (the brush).
    Ref<MeshRenderer> paintRenderer;
    // The shared paint material, which the drawing manager also reads.
    std::shared_ptr<Material> paintMaterial;
    // Taken at creation: the own collider, the first renderer on the own object or below, and
    // that renderer's main texture (empty without one).
    Ref<Collider> myCollider;
    Ref<Renderer> myRenderer;
    std::shared_ptr<Texture> mTexture;

    // The knob's change handler: picks the colour under the knob, hands it to the drawing, the
    // brush, the paint material and the paint box, and stores the knob's place. The percentage is
    // not used.
    void UpdateColorAndSaveSlider(float value);
    // The knob's local x and z from the store (its y kept).
    void LoadSliderPosition();
    void SaveSliderPosition();
    // The image's colour where a ray from `objectTransform` down its own negative up axis meets
    // the disk (sampled bilinearly), within RAY_LENGTH; opaque black when it misses.
    Color GetColorData(const Transform& objectTransform) const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Subscription _resumed;
};

}  // namespace ballpoint
