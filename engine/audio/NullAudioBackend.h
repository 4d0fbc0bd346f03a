#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ballpoint {

// Plays to no device but still mixes: every frame it sums the voices' samples, each scaled by
// its heard gain, into a mono block at the mix rate. Tests read the block of the last frame.
class NullAudioBackend final : public AudioBackend {
public:
    static constexpr int MIX_RATE = 48000;
    // The longest block one frame mixes; the rest of a longer (or non-finite) frame is skipped,
    // as a device would skip it, so a stall never allocates its length in samples.
    static constexpr double MAX_BLOCK_SECONDS = 1.0;

    AudioBackendKind Kind() const override { return AudioBackendKind::Null; }
    void Render(const std::vector<AudioVoice>& voices, const AudioListenerState& listener, float seconds) override;

    // The samples mixed in the last frame.
    const std::vector<float>& LastMix() const { return _mix; }
    // The largest magnitude in the last frame's mix.
    float LastPeak() const;
    std::int64_t FramesMixed() const { return _framesMixed; }

private:
    std::vector<float> _mix;
    double _carry = 0.0;
    std::int64_t _framesMixed = 0;
};

}  // namespace ballpoint
