#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

// Makes the audio source on its own object follow the sounds volume: set to it when enabled, and
// on every change while enabled.
class SoundElement : public Component {
public:
    SoundElement() = default;
    ~SoundElement() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ApplyVolume(float volume);

    Subscription _volumeChange;
};

}  // namespace ballpoint
