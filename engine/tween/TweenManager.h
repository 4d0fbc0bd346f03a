#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

namespace ballpoint {

class Playable;

// Owns every tween and sequence and plays them. Handles it gives out turn inert when what they
// refer to ends or when the manager is destroyed.
//
// During Advance, callbacks may create, kill and reconfigure anything, the manager included
// (KillAll); what is created during an advance first plays on the next one, and the dead are
// destroyed only after the advance.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value behind getter and setter to endValue over duration seconds (ease OutQuad).
    // The start value is read when the tween starts, after its delay; a zero duration lands on
    // endValue at the first advance. Use SetTarget on the handle to tie the tween to an object's life.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    // Whole numbers: start + round((end - start) * eased); the last update sets exactly endValue.
    TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                   float duration);
    TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

    // For lambdas: the getter's value kind picks the tween, so To(getAlpha, setAlpha, 0, 1.0f)
    // is a float tween even though 0 is an int literal.
    template <typename Getter, typename Setter, typename End>
        requires TweenAccessors<Getter, Setter> && std::convertible_to<End, TweenValueOf<Getter>>
    TweenHandle To(Getter&& getter, Setter&& setter, End&& endValue, float duration) {
        using T = TweenValueOf<Getter>;
        return To(std::function<T()>(std::forward<Getter>(getter)),
                  std::function<void(T)>(std::forward<Setter>(setter)), static_cast<T>(std::forward<End>(endValue)),
                  duration);
    }

    // An empty sequence; it starts playing on the next advance.
    SequenceHandle NewSequence();

    // deltaTime follows the time scale; tweens set to unscaled time take unscaledDeltaTime.
    void Advance(float deltaTime, float unscaledDeltaTime);
    // Kills everything without completion callbacks.
    void KillAll();
    // Tweens and sequences still playing, tweens inside sequences included.
    std::size_t ActiveCount() const;

    // The manager that game code reaches through the Tweens functions; null when none.
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

private:
    template <typename T>
    TweenHandle Add(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
    void DestroyDead();

    std::vector<std::unique_ptr<Playable>> _playables;
    bool _advancing = false;

    static TweenManager* _current;
};

}  // namespace ballpoint
