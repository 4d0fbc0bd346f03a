/*
 * Moves a playhead through a clip and poses the object's transforms at it. Enabling may start it,
 * and while it plays each frame advances the time and samples the clip again.
 */
#include "engine/render/Animation.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ballpoint {

void Animation::Play() {
    if (!_clip) return;
    _playing = true;
    _time = 0.0f;
    _clip->Sample(GetTransform(), 0.0f);
}

void Animation::Stop() { _playing = false; }

void Animation::OnEnabled() {
    if (playAutomatically) Play();
}

void Animation::OnDisabled() { Stop(); }

void Animation::OnEveryFrame() {
    if (!_playing || !_clip) return;
    _time += ballpoint::Time::DeltaTime() * speed;
    const float length = _clip->Length();
    // A looping clip's time keeps growing here, as Sample wraps it. Otherwise the time is pinned
    // to the end, so the sample below still writes the exact last pose in the frame that stops
    // playing.
    if (!_clip->loop && _time >= length) {
        _time = length;
        _playing = false;
    }
    _clip->Sample(GetTransform(), _time);
}

namespace {
const ComponentRegistration<Animation> REGISTRATION("Animation");
}  // namespace

void Animation::Describe(Describer<Animation>& describer) {
    describer.Property("clip", &Animation::Clip, &Animation::SetClip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed);
}

}  // namespace ballpoint
