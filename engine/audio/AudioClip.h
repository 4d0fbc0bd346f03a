#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// A sound in memory: float samples in -1..1, channels interleaved. Shared between audio sources
// through shared_ptr; backends cache their copy by Id().
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    // WAV, OGG Vorbis, FLAC and the other formats libsndfile reads.
    static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& path);
    // The format follows the extension: ".wav" (16-bit PCM) or ".ogg" (Vorbis, quality 0..1).
    Result<void> Save(const std::filesystem::path& path, float oggQuality = 0.5f) const;

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    std::size_t Frames() const { return _channels > 0 ? _samples.size() / static_cast<std::size_t>(_channels) : 0; }
    // Seconds.
    float Length() const;
    const std::vector<float>& Samples() const { return _samples; }
    // The channels of one frame averaged; 0 outside the clip.
    float MonoSample(std::size_t frame) const;

    std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    std::vector<float> _samples;
    int _channels;
    int _sampleRate;
    std::uint64_t _id;
};

}  // namespace ballpoint
