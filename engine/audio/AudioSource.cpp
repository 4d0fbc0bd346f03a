/*
 * Keeps the playback state of one sound: its clip, its time and whether it plays or is paused. The
 * audio module reads this state each frame and then calls Advance, which moves the time, wraps
 * loops and raises Finished at the end. Play, UnPause and SetTime raise the play serial, so a
 * reader can tell a restart or jump from ordinary progress. A source is listed in the AudioWorld
 * while enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/content/Registration.h"

namespace ballpoint {

AudioSource::~AudioSource() { AudioWorld::Current().Remove(*this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again does not interrupt it; a different one stops playback and must
    // be started with Play.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled()) return;
    // Playing or paused, the source restarts from the beginning. A stopped one keeps its time, so
    // SetTime followed by Play starts at the chosen place.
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
    // Without a clip the length is 0, so the time becomes 0 too.
    _time = std::clamp(static_cast<double>(seconds), 0.0, length);
    ++_playSerial;
}

void AudioSource::Advance(float unscaledSeconds) {
    if (!_playing || _paused || !_clip) return;
    // At pitch 2 a frame of 0.02 seconds moves 0.04 seconds through the clip. A negative pitch
    // counts as 0 and holds the place.
    _time += static_cast<double>(unscaledSeconds) * std::max(pitch, 0.0f);
    const double length = _clip->Length();
    if (_time < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot: time 5.5 in a clip of 2 seconds goes on at 1.5. The length test
        // above prevents a division by zero for an empty clip, which ends instead.
        _time = std::fmod(_time, length);
        return;
    }
    // Stops before raising the event, so a handler that calls Play is not undone. Stop called from
    // elsewhere raises nothing.
    Stop();
    _finished.Raise();
}

void AudioSource::OnEnabled() {
    AudioWorld::Current().Add(*this);
    // Applies at every enabling, not just the first.
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
    // Clears the time as well, so a source enabled again does not resume where it was.
    Stop();
    AudioWorld::Current().Remove(*this);
}

namespace {
const ComponentRegistration<AudioSource> REGISTRATION("AudioSource");

// An empty text means the value is accepted. NaN fails the comparison and is refused, here and in
// Fraction.
std::string NotNegative(const float& value) { return value >= 0 ? std::string() : std::string("must not be negative"); }
std::string Fraction(const float& value) {
    return value >= 0 && value <= 1 ? std::string() : std::string("must lie in 0..1");
}
}  // namespace

void AudioSource::Describe(Describer<AudioSource>& describer) {
    describer.Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Field("volume", &AudioSource::volume, &Fraction)
        .Field("pitch", &AudioSource::pitch, &NotNegative)
        .Field("spatialBlend", &AudioSource::spatialBlend, &Fraction)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialize", &AudioSource::spatialize)
        .Field("minDistance", &AudioSource::minDistance, &NotNegative)
        .Field("maxDistance", &AudioSource::maxDistance, &NotNegative);
}

}  // namespace ballpoint
