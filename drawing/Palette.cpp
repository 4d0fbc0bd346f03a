/*
 * Turns the position of a knob over a textured disk into the current paint colour. Each slider
 * change runs UpdateColorAndSaveSlider, which samples the texture under the knob, passes the
 * colour on and stores the knob's x and z. Enabling first restores the stored position and then
 * runs the same path once, so the colour matches the restored knob. Disabling ends the link to the
 * pause menu, but the slider listener added at creation stays.
 */
#include "drawing/Palette.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "flow/LevelManager.h"
#include "interaction/Slider.h"
#include "ui/PauseUI.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Palette> REGISTRATION("Palette");
}  // namespace

void Palette::Describe(Describer<Palette>& d) {
    d.Field("roundSlider", &Palette::roundSlider)
        .Field("paintRenderer", &Palette::paintRenderer)
        .Field("paintMaterial", &Palette::paintMaterial)
        .Method("UpdateColorAndSaveSlider", &Palette::UpdateColorAndSaveSlider)
        .Method("LoadSliderPosition", &Palette::LoadSliderPosition)
        .Method("SaveSliderPosition", &Palette::SaveSliderPosition);
}

void Palette::OnCreated() {
    myCollider = GetComponent<Collider>();
    myRenderer = Owner().GetComponentInChildren<Renderer>(true);
    if (Renderer* renderer = myRenderer.Get()) {
        // A renderer without a material leaves mTexture empty, and every pick then gives black.
        if (const std::shared_ptr<Material>& material = renderer->SharedMaterial()) mTexture = material->MainTexture();
    }
    if (Slider* knob = roundSlider.Get()) knob->onSliderChange.AddListener(*this, &Palette::UpdateColorAndSaveSlider);
}

void Palette::OnEnabled() {
    LoadSliderPosition();
    // Must follow the load: this call also saves the knob's position, so running it first would
    // overwrite the stored place with the one from the scene. The argument is ignored.
    UpdateColorAndSaveSlider(0);
    // Resuming moves the knob back but picks no colour by itself.
    _resumed = PauseUI::onResume.Subscribe([this] { LoadSliderPosition(); });
}

void Palette::OnDisabled() { _resumed.Reset(); }

void Palette::LoadSliderPosition() {
    Slider* knob = roundSlider.Get();
    if (!knob) return;
    Transform& at = knob->GetTransform();
    const float y = at.LocalPosition().y;
    // A key missing from the store falls back to its default, x and z independently.
    at.SetLocalPosition(
        {Settings::GetFloat(SLIDER_X, DEFAULT_SLIDER_X), y, Settings::GetFloat(SLIDER_Z, DEFAULT_SLIDER_Z)});
}

void Palette::SaveSliderPosition() {
    const Slider* knob = roundSlider.Get();
    if (!knob) return;
    const Vector3 at = knob->GetTransform().LocalPosition();
    Settings::SetFloat(SLIDER_X, at.x);
    Settings::SetFloat(SLIDER_Z, at.z);
}

Color Palette::GetColorData(const Transform& objectTransform) const {
    const Collider* disk = myCollider.Get();
    RaycastHit hit;
    // The ray is tested against this one collider, so other objects between the knob and the disk
    // do not block it. A knob turned on its side casts its ray sideways and misses.
    if (!disk || !mTexture || !disk->Raycast(Ray(objectTransform.Position(), -objectTransform.Up()), hit, RAY_LENGTH)) {
        return Color::Black();
    }
    // The hit's texture coordinates address the image directly, so the collider has to supply ones
    // that match the rendered disk.
    return mTexture->GetPixelBilinear(hit.textureCoord.x, hit.textureCoord.y);
}

void Palette::UpdateColorAndSaveSlider(float) {
    const Slider* knob = roundSlider.Get();
    // Without a knob the previous colour stays in force everywhere and nothing is stored.
    if (!knob) return;
    pickedColor = GetColorData(knob->GetTransform());
    DrawAndGrabManager::currentColor = pickedColor;
    if (MeshRenderer* brush = paintRenderer.Get()) brush->GetMaterial().SetColor(Material::MAIN_COLOR, pickedColor);
    if (paintMaterial) paintMaterial->SetColor(Material::MAIN_COLOR, pickedColor);
    // Comes after currentColor and the shared material have been set, so the paint box is
    // refreshed when both already hold the new colour.
    if (LevelManager* level = LevelManager::Instance()) level->UpdatePaintBoxMaterial();
    SaveSliderPosition();
}

}  // namespace ballpoint
