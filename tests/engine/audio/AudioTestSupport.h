#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace ballpoint {

class AudioModule;
class NullAudioBackend;
class TestWorld;

// A mono clip of `seconds` holding one constant sample value, so a mix shows gains directly.
std::shared_ptr<AudioClip> ConstantClip(float seconds, float value = 0.5f, int sampleRate = 8000);

// Adds an audio module with the null backend to the world and returns that backend.
NullAudioBackend& AddNullAudio(TestWorld& world);

}  // namespace ballpoint
