#pragma once

#include <cstdint>
#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

class AudioClip;

// Plays a clip at its object's position. Playback time runs on real time (unaffected by the time
// scale) multiplied by the pitch, and is advanced by the audio module once a frame; a clip that
// does not loop stops at its end (time back to 0) and raises Finished. Disabling the source or
// deactivating its object stops it. spatialBlend 0 is heard the same everywhere, 1 fully by
// distance from the listener (full volume within minDistance, falling off inversely beyond it,
// no quieter than at maxDistance).
class AudioSource final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<AudioSource>& describer);

    AudioSource() = default;
    ~AudioSource() override;

    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    bool loop = false;
    bool playOnAwake = false;  // starts playing each time it is enabled
    bool mute = false;
    bool spatialize = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Changing the clip stops the one that plays.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return volume; }
    void SetVolume(float value) { volume = value; }

    // From the start (or from the time set while stopped). Ignored without a clip or while the
    // source is not active and enabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    // Seconds into the clip.
    float Time() const { return static_cast<float>(_time); }
    void SetTime(float seconds);

    // Raised when a clip that does not loop has played to its end.
    Event<AudioSource>& Finished() { return _finished; }

    // Called by the audio module once a frame with the real frame time.
    void Advance(float unscaledSeconds);
    // Bumped at every start and every jump in time, so a backend knows to restart its voice.
    std::uint64_t PlaySerial() const { return _playSerial; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::shared_ptr<AudioClip> _clip;
    double _time = 0.0;
    bool _playing = false;
    bool _paused = false;
    std::uint64_t _playSerial = 0;
    Event<AudioSource> _finished;
};

}  // namespace ballpoint
