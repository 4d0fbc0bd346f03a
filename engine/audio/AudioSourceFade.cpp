#include "engine/audio/AudioSourceFade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace ballpoint {

TweenHandle FadeVolume(AudioSource& source, float to, float seconds) {
    Ref<AudioSource> target(source);
    return Tweens::To([target]() { return target ? target->volume : 0.0f; },
                      [target](float value) {
                          if (target) target->volume = value;
                      },
                      to, seconds)
        .SetTarget([target]() { return static_cast<bool>(target); });
}

}  // namespace ballpoint
