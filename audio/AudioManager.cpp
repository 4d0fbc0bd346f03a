/*
 * Plays the background music and keeps the music and sound volumes in step with the settings.
 * Creation claims the single instance and loads the volumes; while enabled, each scene
 * announcement picks a clip and restarts the music with a fade. A duplicate takes no part in this.
 */
#include "audio/AudioManager.h"

#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceFade.h"
#include "engine/content/Registration.h"
#include "engine/math/Mathf.h"
#include "engine/settings/Settings.h"

namespace ballpoint {

namespace {

const ComponentRegistration<AudioManager> REGISTRATION("AudioManager");

// Fixed seed: recorded runs hear the same ambiences.
std::mt19937& ClipRandom() {
    // One generator lasts for the whole process, so each pick continues the sequence instead of
    // starting it again.
    static std::mt19937 random(0xa1b1e);
    return random;
}

}  // namespace

void AudioManager::Describe(Describer<AudioManager>& d) {
    d.Field("menuAmbient", &AudioManager::menuAmbient).Field("levelAmbients", &AudioManager::levelAmbients);
}

void AudioManager::OnCreated() {
    _duplicate = SingleInstance<AudioManager>::ClaimAtCreation(*this, RULE);
    // A duplicate stops before it finds a source or loads volumes, and OnEnabled keeps it from
    // subscribing.
    if (_duplicate) return;
    audioSource = GetComponent<AudioSource>();
    LoadVolume();
}

void AudioManager::OnEnabled() {
    if (_duplicate) return;
    _sceneLoaded = SceneAnnouncement::onSceneLoaded.Subscribe([this](SceneAnnouncement::State state) { OnSceneLoaded(state); });
}

void AudioManager::OnDisabled() { _sceneLoaded.Reset(); }

void AudioManager::LoadVolume() {
    musicVolume = Settings::GetFloat(MUSIC_VOLUME, DEFAULT_MUSIC_VOLUME);
    if (AudioSource* source = audioSource.Get()) source->SetVolume(musicVolume);
    soundsVolume = Settings::GetFloat(SOUNDS_VOLUME, DEFAULT_SOUNDS_VOLUME);
}

void AudioManager::SetMusicVolume(float sliderPercentage) {
    // A slider at 50 gives half of maxMusicVolume, and 150 is clamped to the maximum. The scaled
    // value is what gets saved, so LoadVolume uses it as it is.
    musicVolume = Mathf::Clamp(sliderPercentage / 100.0f * maxMusicVolume, 0.0f, maxMusicVolume);
    if (AudioSource* source = audioSource.Get()) source->SetVolume(musicVolume);
    Settings::SetFloat(MUSIC_VOLUME, musicVolume);
}

void AudioManager::SetSoundsVolume(float sliderPercentage) {
    soundsVolume = Mathf::Clamp(sliderPercentage / 100.0f, 0.0f, 1.0f);
    Settings::SetFloat(SOUNDS_VOLUME, soundsVolume);
    // Raised last, when the field and the setting already hold the new value.
    onSoundsVolumeChange.Raise(soundsVolume);
}

void AudioManager::OnSceneLoaded(SceneAnnouncement::State state) {
    AudioSource* source = audioSource.Get();
    if (state == SceneAnnouncement::State::Menu) {
        if (source) source->SetClip(menuAmbient);
    } else {
        SelectRandomLevelClip();
    }
    FadeInMusic();
}

void AudioManager::SelectRandomLevelClip() {
    // With no ambients the source keeps its clip, which FadeInMusic then restarts. The check also
    // keeps size() - 1 from wrapping around below.
    if (levelAmbients.empty()) return;
    std::uniform_int_distribution<std::size_t> index(0, levelAmbients.size() - 1);
    currentLevelClip = levelAmbients[index(ClipRandom())];
    if (AudioSource* source = audioSource.Get()) source->SetClip(currentLevelClip);
}

void AudioManager::FadeInMusic() {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    source->SetTime(0);
    source->Play();
    FadeVolume(*source, musicVolume, FADE_IN_SECONDS);
}

void AudioManager::FadeOutMusic() {
    // Leaves musicVolume alone and does not stop the source, so a later FadeInMusic returns to the
    // player's level.
    if (AudioSource* source = audioSource.Get()) FadeVolume(*source, 0.0f, FADE_OUT_SECONDS);
}

void AudioManager::DisableMasterSound() { AudioListener::SetVolume(0); }

void AudioManager::EnableMasterSound() { AudioListener::SetVolume(1); }

}  // namespace ballpoint
