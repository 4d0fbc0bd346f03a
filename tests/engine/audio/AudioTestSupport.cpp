/*
 * Builds what the audio tests share: a constant clip, and a world whose audio module mixes into a
 * null backend.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

std::shared_ptr<AudioClip> ConstantClip(float seconds, float value, int sampleRate) {
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.05 s at 8000 Hz gives 400
    // frames even if the product lands just below.
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate) + 0.5f);
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames, value), 1, sampleRate);
}

NullAudioBackend& AddNullAudio(TestWorld& world) {
    auto& module = world.GetEngine().AddModule(std::make_unique<AudioModule>(std::make_unique<NullAudioBackend>()));
    return static_cast<NullAudioBackend&>(module.Backend());
}

}  // namespace ballpoint
