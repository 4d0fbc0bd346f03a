#pragma once

#include "engine/tween/TweenHandle.h"

namespace ballpoint {

class AudioSource;

// Tweens the source's volume from where it stands to `to` over `seconds` (the default ease), on
// the current tween manager. The tween dies with the source: once the source is destroyed it is
// killed without completing.
TweenHandle FadeVolume(AudioSource& source, float to, float seconds);

}  // namespace ballpoint
