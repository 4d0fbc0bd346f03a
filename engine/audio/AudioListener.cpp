/*
 * Enters enabled listeners in the current AudioWorld and keeps one volume for all of them. Current
 * returns the front of the world's list, or null when it is empty.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioWorld.h"
#include "engine/content/Registration.h"

namespace ballpoint {

namespace {

float _volume = 1.0f;

}  // namespace

// The world lists plain pointers, so a listener must be gone from it before its memory is.
AudioListener::~AudioListener() { AudioWorld::Current().Remove(*this); }

AudioListener* AudioListener::Current() {
    const auto& listeners = AudioWorld::Current().Listeners();
    return listeners.empty() ? nullptr : listeners.front();
}

float AudioListener::Volume() { return _volume; }

// Limits to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
void AudioListener::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::OnEnabled() { AudioWorld::Current().Add(*this); }

void AudioListener::OnDisabled() { AudioWorld::Current().Remove(*this); }

namespace {
const ComponentRegistration<AudioListener> REGISTRATION("AudioListener");
}  // namespace

// Its volume is global, not authored per listener.
void AudioListener::Describe(Describer<AudioListener>&) {}

}  // namespace ballpoint
