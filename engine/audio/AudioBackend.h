#pragma once

#include <vector>

#include "engine/audio/AudioVoice.h"

namespace ballpoint {

enum class AudioBackendKind { Null, OpenAl };

// Where sound goes. Told once a frame which voices play, from where they are heard, and how
// much real time the frame covers; a voice absent from the list has stopped.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioBackendKind Kind() const = 0;
    virtual void Render(const std::vector<AudioVoice>& voices, const AudioListenerState& listener, float seconds) = 0;

    // How loud a voice is heard: its volume, times the listener's, times the distance falloff
    // blended in by its spatial blend.
    static float HeardGain(const AudioVoice& voice, const AudioListenerState& listener);
};

}  // namespace ballpoint
