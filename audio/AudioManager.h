#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "state/SceneAnnouncement.h"

namespace ballpoint {

template <class C>
class Describer;
class AudioClip;
class AudioSource;

// Plays the ambience (the menu's clip, a random level clip elsewhere) with a fade-in after every
// scene load and a fade-out before every scene change, and owns the music and sounds volumes,
// kept in the settings store.
//
// Persistent single instance: found on read and then kept across scene loads; a copy destroys its
// scene object at creation.
class AudioManager : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::Persistent();
    static AudioManager* Instance() { return SingleInstance<AudioManager>::Get(RULE); }

    static constexpr const char* MUSIC_VOLUME = "music_volume";
    static constexpr const char* SOUNDS_VOLUME = "sounds_volume";
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.2f;
    static constexpr float DEFAULT_SOUNDS_VOLUME = 0.25f;
    static constexpr float FADE_IN_SECONDS = 3.0f;
    static constexpr float FADE_OUT_SECONDS = 1.0f;

    static void Describe(Describer<AudioManager>& d);

    // Set in code: clips are not authored content yet.
    std::shared_ptr<AudioClip> menuAmbient;
    std::vector<std::shared_ptr<AudioClip>> levelAmbients;

    static inline float soundsVolume = DEFAULT_SOUNDS_VOLUME;
    static inline float musicVolume = DEFAULT_MUSIC_VOLUME;
    static inline float maxMusicVolume = 0.3f;

    // Raised with the new volume whenever the sounds volume is set.
    static inline Event<AudioManager, float> onSoundsVolumeChange;

    std::shared_ptr<AudioClip> currentLevelClip;
    // The source on the manager's own object, taken at creation.
    Ref<AudioSource> audioSource;

    // Percentages 0..100, clamped.
    void SetMusicVolume(float sliderPercentage);
    void SetSoundsVolume(float sliderPercentage);

    // Restarts the ambience and tweens its volume up to musicVolume over 3 s.
    void FadeInMusic();
    // Tweens the ambience down to 0 over 1 s; it keeps playing until the next load.
    void FadeOutMusic();

    void DisableMasterSound();
    void EnableMasterSound();

    // Reads both volumes from the settings store and applies the music volume at once.
    void LoadVolume();
    void SelectRandomLevelClip();
    void OnSceneLoaded(SceneAnnouncement::State state);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _duplicate = false;
    Subscription _sceneLoaded;
};

}  // namespace ballpoint
