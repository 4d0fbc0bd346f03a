#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// The ears of the scene, usually on the head camera's object; the first active and enabled one
// is used. The global listener volume scales everything that is heard (0 mutes, 1 is normal).
class AudioListener final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<AudioListener>& describer);

    AudioListener() = default;
    ~AudioListener() override;

    static AudioListener* Current();

    static float Volume();
    static void SetVolume(float volume);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace ballpoint
