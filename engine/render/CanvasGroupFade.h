#pragma once

#include "engine/tween/TweenHandle.h"

namespace ballpoint {

class CanvasGroup;

// Tweens the group's alpha from where it stands to `to` over `seconds` (the default ease), on the
// current tween manager. The tween dies with the group: once the group is destroyed it is killed
// without completing.
TweenHandle FadeAlpha(CanvasGroup& group, float to, float seconds);

}  // namespace ballpoint
