/*
 * Passes requests for tweens and sequences on to the current manager and keeps no state of its
 * own. The manager is looked up on every call, so a change made through SetCurrent applies from
 * the next request on.
 */
#include "engine/tween/Tweens.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace ballpoint {

TweenManager& Tweens::Manager() {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        // A programming error: no tween module is running, so the tween could never play.
        Log::Error("Tweens: no current tween manager; add a tween module before creating tweens");
        // Abort does not return, so the dereference below is reached only with a manager.
        std::abort();
    }
    return *manager;
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    // The accessors are moved on, so captured objects are not copied again on the way to the
    // manager.
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                       float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

SequenceHandle Tweens::Sequence() { return Manager().NewSequence(); }

}  // namespace ballpoint
