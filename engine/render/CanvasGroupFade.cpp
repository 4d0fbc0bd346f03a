#include "engine/render/CanvasGroupFade.h"

#include "engine/core/Ref.h"
#include "engine/render/CanvasGroup.h"
#include "engine/tween/Tweens.h"

namespace ballpoint {

TweenHandle FadeAlpha(CanvasGroup& group, float to, float seconds) {
    Ref<CanvasGroup> target(group);
    return Tweens::To([target]() { return target ? target->alpha : 0.0f; },
                      [target](float value) {
                          if (target) target->alpha = value;
                      },
                      to, seconds)
        .SetTarget([target]() { return static_cast<bool>(target); });
}

}  // namespace ballpoint
