/*
 * Copies the static sounds volume into a sibling audio source, on enabling and through the change
 * event; no AudioManager instance is needed.
 */
#include "audio/SoundElement.h"

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<SoundElement> REGISTRATION("SoundElement");
}

SoundElement::~SoundElement() = default;

void SoundElement::OnEnabled() {
    _volumeChange = AudioManager::onSoundsVolumeChange.Subscribe([this](float volume) { ApplyVolume(volume); });
    // The event reports only later changes, so the current value is applied here.
    ApplyVolume(AudioManager::soundsVolume);
}

void SoundElement::OnDisabled() { _volumeChange.Reset(); }

void SoundElement::ApplyVolume(float volume) {
    if (AudioSource* source = GetComponent<AudioSource>()) source->SetVolume(volume);
}

}  // namespace ballpoint
