/*
 * Ties a slider's knob to a volume and a settings entry. Enabling restores the knob and its text
 * without calling SetVolume; a slider change passes the percentage to the AudioManager instance
 * and then stores the knob. The concrete sliders supply key, default and setter.
 */
#include "audio/VolumeSlider.h"

#include <iomanip>
#include <sstream>

#include "audio/AudioManager.h"
#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"

namespace ballpoint {

namespace {
const ComponentRegistration<MusicSlider> MUSIC_REGISTRATION("MusicSlider");
const ComponentRegistration<SoundsSlider> SOUNDS_REGISTRATION("SoundsSlider");
}  // namespace

VolumeSlider::VolumeSlider(std::string_view knobKey, float defaultKnobX) : _knobKey(knobKey), _defaultKnobX(defaultKnobX) {}

void VolumeSlider::OnEnabled() {
    Transform& knob = GetTransform();
    Vector3 position = knob.LocalPosition();
    // Only x is replaced. With nothing stored, the default applies: 0.05 for music, -0.075 for
    // sounds.
    position.x = Settings::GetFloat(_knobKey, _defaultKnobX);
    knob.SetLocalPosition(position);
    RefreshText();
}

void VolumeSlider::OnSliderChange(float percentage) {
    Slider::OnSliderChange(percentage);
    RefreshText();
    SetVolume(percentage);
    // Stores the local x, not the percentage, because OnEnabled writes it straight back to the
    // knob.
    Settings::SetFloat(_knobKey, GetTransform().LocalPosition().x);
}

void VolumeSlider::RefreshText() {
    TextLabel* text = valueText.Get();
    if (!text) return;
    // The general format: up to seven significant digits, so a whole percentage reads "67".
    std::ostringstream written;
    written << std::setprecision(7) << SlidePercentage();
    text->SetText(written.str());
}

void MusicSlider::Describe(Describer<MusicSlider>& describer) {
    // VolumeSlider declares no Describe, so its field is listed here, cast to a member pointer of
    // the concrete type.
    describer.Base<Slider>().Field(
        "valueText", static_cast<Ref<TextLabel> MusicSlider::*>(&VolumeSlider::valueText));
}

void MusicSlider::SetVolume(float percentage) {
    if (AudioManager* manager = AudioManager::Instance()) manager->SetMusicVolume(percentage);
}

void SoundsSlider::Describe(Describer<SoundsSlider>& describer) {
    describer.Base<Slider>().Field(
        "valueText", static_cast<Ref<TextLabel> SoundsSlider::*>(&VolumeSlider::valueText));
}

void SoundsSlider::SetVolume(float percentage) {
    // Without a manager the percentage is dropped, though OnSliderChange still stores the knob.
    if (AudioManager* manager = AudioManager::Instance()) manager->SetSoundsVolume(percentage);
}

}  // namespace ballpoint
