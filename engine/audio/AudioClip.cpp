/*
 * Holds decoded sound and moves it between memory and files through libsndfile. Load decodes a
 * whole file to interleaved floats before building the clip, and Save picks the encoding from the
 * extension. Both report failures as an Error and close the file before checking how much was
 * transferred.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

#include "engine/core/Text.h"

namespace ballpoint {

namespace {

// Ids start at 1 and are not reused, so a copy cached under an old clip's id cannot be mistaken
// for a new clip's.
std::uint64_t NextClipId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

// Channels and sample rate are raised to at least 1 because Length, Frames and MonoSample divide
// by them.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(std::max(channels, 1)),
      _sampleRate(std::max(sampleRate, 1)),
      _id(NextClipId()) {}

// For example, 44100 frames at 22050 per second last 2 seconds, whatever the channel count.
float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(_sampleRate); }

float AudioClip::MonoSample(std::size_t frame) const {
    if (frame >= Frames()) return 0.0f;
    float sum = 0.0f;
    // In a stereo clip frame 3 starts at sample 6, so samples 6 and 7 are averaged.
    const std::size_t first = frame * static_cast<std::size_t>(_channels);
    for (int channel = 0; channel < _channels; ++channel) sum += _samples[first + static_cast<std::size_t>(channel)];
    return sum / static_cast<float>(_channels);
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // With no handle to ask, a null argument makes libsndfile describe the last failed open.
    if (!file) return Error{"Cannot read sound '" + path.string() + "': " + sf_strerror(nullptr)};
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    // Counts frames, not samples, which is why the buffer holds frames times channels.
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    if (read != info.frames) return Error{"Cannot read sound '" + path.string() + "': the file ends early"};
    return std::make_shared<AudioClip>(path.stem().string(), std::move(samples), info.channels, info.samplerate);
}

Result<void> AudioClip::Save(const std::filesystem::path& path, float oggQuality) const {
    // Lowercased so that ".WAV" is accepted like ".wav".
    const std::string extension = Lowercase(path.extension().string());
    SF_INFO info{};
    info.channels = _channels;
    info.samplerate = _sampleRate;
    if (extension == ".wav") {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    } else if (extension == ".ogg") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else {
        return Error{"Cannot write sound '" + path.string() + "': use .wav or .ogg"};
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return Error{"Cannot write sound '" + path.string() + "': " + sf_strerror(nullptr)};
    if (extension == ".ogg") {
        double quality = std::clamp(static_cast<double>(oggQuality), 0.0, 1.0);
        // Has to precede the first write, as the Vorbis encoder takes its quality before any
        // audio.
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const auto frames = static_cast<sf_count_t>(Frames());
    const sf_count_t written = sf_writef_float(file, _samples.data(), frames);
    sf_close(file);
    if (written != frames) return Error{"Cannot write sound '" + path.string() + "': the disk took only part of it"};
    return {};
}

}  // namespace ballpoint
