/*
 * Mixes voices in software into a block that is replaced on each call, sized from the frame time.
 * LastPeak reads that block, so it tells of the latest Render alone.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace ballpoint {

void NullAudioBackend::Render(const std::vector<AudioVoice>& voices, const AudioListenerState& listener, float seconds) {
    // Whole mix frames only; the remainder carries into the next frame so none are lost.
    const double length = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, MAX_BLOCK_SECONDS)
                                                  : (seconds > 0 ? MAX_BLOCK_SECONDS : 0.0);
    // 1/1024 s is 46.875 mix frames: 46 are mixed and 0.875 carries, so the next such call wants
    // 47.75 and mixes 47. The cap holds with the carry included.
    const double wanted = std::min(length * MIX_RATE + _carry, MAX_BLOCK_SECONDS * MIX_RATE);
    const auto frames = static_cast<std::size_t>(wanted);
    _carry = wanted - static_cast<double>(frames);
    _mix.assign(frames, 0.0f);
    _framesMixed += static_cast<std::int64_t>(frames);
    for (const AudioVoice& voice : voices) {
        if (!voice.clip || voice.clip->Frames() == 0) continue;
        const float gain = HeardGain(voice, listener);
        const double clipFrames = static_cast<double>(voice.clip->Frames());
        // Clip frames per mix frame: a 44100 Hz clip at pitch 1 steps 0.91875. A negative pitch
        // counts as 0 and repeats one sample.
        const double step = static_cast<double>(voice.clip->SampleRate()) / MIX_RATE * std::max(voice.pitch, 0.0f);
        double position = voice.time * voice.clip->SampleRate();
        for (std::size_t i = 0; i < frames; ++i, position += step) {
            double at = position;
            if (at >= clipFrames) {
                if (!voice.loop) break;
                at = std::fmod(at, clipFrames);
            }
            // The position is cut to a whole clip frame, with no interpolation.
            _mix[i] += gain * voice.clip->MonoSample(static_cast<std::size_t>(at));
        }
    }
}

float NullAudioBackend::LastPeak() const {
    float peak = 0.0f;
    for (float sample : _mix) peak = std::max(peak, std::abs(sample));
    return peak;
}

}  // namespace ballpoint
