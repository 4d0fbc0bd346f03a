#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace ballpoint {

// Tweens a float field of a component (a canvas group's alpha, an audio source's volume) on the
// current tween manager. The tween reads the start value when it starts and dies, without its
// completion callback, when the component is destroyed.
template <class C>
TweenHandle TweenField(C& component, float C::*field, float to, float seconds) {
    Ref<C> target(component);
    return Tweens::To([target, field]() { return target ? (*target).*field : 0.0f; },
                      [target, field](float value) {
                          if (target) (*target).*field = value;
                      },
                      to, seconds)
        .SetTarget([target]() { return static_cast<bool>(target); });
}

}  // namespace ballpoint
