/*
 * The tween gets the alpha field itself by member pointer, so SetAlpha is not involved.
 */
#include "engine/render/CanvasGroupFade.h"

#include "engine/render/CanvasGroup.h"
#include "engine/tween/FieldTween.h"

namespace ballpoint {

TweenHandle FadeAlpha(CanvasGroup& group, float to, float seconds) {
    return TweenField(group, &CanvasGroup::alpha, to, seconds);
}

}  // namespace ballpoint
