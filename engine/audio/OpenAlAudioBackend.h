#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

namespace ballpoint {

// Plays voices on the default sound device through OpenAL Soft, in 3D: positions and the listener
// pose cross into OpenAL's right-handed frame by flipping z. Voices with a spatial blend below one
// half play unpositioned. Clip buffers are made on first use and dropped once the clip is gone.
class OpenAlAudioBackend final : public AudioBackend {
public:
    ~OpenAlAudioBackend() override;

    // Fails when there is no sound device.
    static Result<std::unique_ptr<OpenAlAudioBackend>> Create();

    AudioBackendKind Kind() const override { return AudioBackendKind::OpenAl; }
    void Render(const std::vector<AudioVoice>& voices, const AudioListenerState& listener, float seconds) override;

    const std::string& DeviceName() const { return _deviceName; }

private:
    struct Buffer;
    struct Voice;

    OpenAlAudioBackend() = default;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);

    void* _device = nullptr;
    void* _context = nullptr;
    std::string _deviceName;
    std::unordered_map<std::uint64_t, std::unique_ptr<Buffer>> _buffers;
    std::unordered_map<std::uint64_t, std::unique_ptr<Voice>> _voices;
    std::uint64_t _frames = 0;
};

}  // namespace ballpoint
