#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Result.h"

namespace ballpoint {

// The audio layer in the frame: after the tweens (phase 5) it hands the playing sources to the
// backend as heard from the current listener, then advances their playback by the frame's real
// time, so a one-shot clip ends after its length whatever the backend. Creating it sets the
// global listener volume back to 1.
class AudioModule final : public EngineModule {
public:
    // OpenAl fails without a sound device; the caller may fall back to Null.
    static Result<std::unique_ptr<AudioModule>> Create(AudioBackendKind kind);
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    void AdvanceAfterFrame(Engine& engine, float deltaTime, float unscaledDeltaTime) override;

    AudioBackend& Backend() { return *_backend; }
    AudioBackendKind BackendKind() const { return _backend->Kind(); }
    // The voices of the last frame.
    const std::vector<AudioVoice>& LastVoices() const { return _voices; }

private:
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioVoice> _voices;
};

}  // namespace ballpoint
