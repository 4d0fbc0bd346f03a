/*
 * Fades a source by handing its public volume field, not SetVolume, to TweenField.
 */
#include "engine/audio/AudioSourceFade.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/FieldTween.h"

namespace ballpoint {

TweenHandle FadeVolume(AudioSource& source, float to, float seconds) {
    return TweenField(source, &AudioSource::volume, to, seconds);
}

}  // namespace ballpoint
