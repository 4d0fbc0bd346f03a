#pragma once

#include <functional>
#include <utility>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace ballpoint {

// Game code's way to tweens: these forward to TweenManager::Current(), which must be set (the
// tween module sets it for its lifetime). Calling them without one stops the program.
namespace Tweens {

// The current manager; stops the program with a message when there is none.
TweenManager& Manager();

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
               float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

// The getter's value kind picks the tween, as in TweenManager::To.
template <typename Getter, typename Setter, typename End>
    requires TweenAccessors<Getter, Setter> && std::convertible_to<End, TweenValueOf<Getter>>
TweenHandle To(Getter&& getter, Setter&& setter, End&& endValue, float duration) {
    return Manager().To(std::forward<Getter>(getter), std::forward<Setter>(setter), std::forward<End>(endValue),
                        duration);
}

SequenceHandle Sequence();

}  // namespace Tweens

}  // namespace ballpoint
