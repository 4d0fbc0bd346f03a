/*
 * Computes the loudness of a voice from its distance to the listener.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace ballpoint {

float AudioBackend::HeardGain(const AudioVoice& voice, const AudioListenerState& listener) {
    const float distance = Vector3::Distance(voice.position, listener.position);
    const float nearest = std::max(voice.minDistance, 1e-4f);
    // The upper bound is raised to nearest because std::clamp needs ordered bounds. With minimum
    // 1, maximum 10 and distance 4 the falloff is 0.25; beyond 10 it stays at 0.1 instead of
    // reaching silence.
    const float clamped = std::clamp(distance, nearest, std::max(voice.maxDistance, nearest));
    const float falloff = nearest / clamped;
    // A blend of 0 ignores distance; 0.5 with a falloff of 0.25 gives 0.625.
    return voice.volume * listener.volume * Mathf::Lerp(1.0f, falloff, voice.spatialBlend);
}

}  // namespace ballpoint
