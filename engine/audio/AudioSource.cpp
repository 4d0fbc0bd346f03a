#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"

namespace ballpoint {

AudioSource::~AudioSource() { AudioWorld::Current().Remove(*this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled()) return;
    if (_playing) _time = 0.0;
    _playing = true;
    _paused = false;
    ++_playSerial;
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}

void AudioSource::UnPause() {
    if (_paused) {
        _paused = false;
        ++_playSerial;
    }
}

void AudioSource::SetTime(float seconds) {
    const double length = _clip ? _clip->Length() : 0.0;
    _time = std::clamp(static_cast<double>(seconds), 0.0, length);
    ++_playSerial;
}

void AudioSource::Advance(float unscaledSeconds) {
    if (!_playing || _paused || !_clip) return;
    _time += static_cast<double>(unscaledSeconds) * std::max(pitch, 0.0f);
    const double length = _clip->Length();
    if (_time < length) return;
    if (loop && length > 0) {
        _time = std::fmod(_time, length);
        return;
    }
    Stop();
    _finished.Raise();
}

void AudioSource::OnEnabled() {
    AudioWorld::Current().Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    AudioWorld::Current().Remove(*this);
}

}  // namespace ballpoint
