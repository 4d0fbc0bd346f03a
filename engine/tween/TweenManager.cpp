#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

namespace ballpoint {

namespace {

// Time never runs backwards here; a NaN counts as no time.
double NonNegative(float seconds) { return seconds > 0.0f ? static_cast<double>(seconds) : 0.0; }

}  // namespace

TweenManager* TweenManager::_current = nullptr;

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (_current == this) _current = nullptr;
    // Destroyed from a local, so that a captured object's destructor finds a valid, empty manager.
    auto playables = std::move(_playables);
    playables.clear();
}

template <typename T>
TweenHandle TweenManager::Add(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto tween = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    TweenHandle handle(tween->Record());
    _playables.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                             float duration) {
    return Add(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                             float duration) {
    return Add(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                             float duration) {
    return Add(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                             float duration) {
    return Add(std::move(getter), std::move(setter), endValue, duration);
}

SequenceHandle TweenManager::NewSequence() {
    auto sequence = std::make_unique<Sequence>();
    SequenceHandle handle(sequence->Record());
    _playables.push_back(std::move(sequence));
    return handle;
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    if (_advancing) {
        Log::Warning("TweenManager: Advance was called from a tween callback; the nested call is ignored");
        return;
    }
    _advancing = true;
    const double scaled = NonNegative(deltaTime);
    const double unscaled = NonNegative(unscaledDeltaTime);
    // Only those that existed before this advance; the vector may grow while callbacks run.
    const std::size_t count = _playables.size();
    for (std::size_t i = 0; i < count; ++i) {
        Playable* playable = _playables[i].get();
        if (!playable->IsPlaying() || playable->IsNested()) continue;
        playable->Advance(playable->UsesUnscaledTime() ? unscaled : scaled);
    }
    _advancing = false;
    DestroyDead();
}

void TweenManager::DestroyDead() {
    const auto firstDead = std::stable_partition(_playables.begin(), _playables.end(),
                                                 [](const auto& playable) { return playable->IsPlaying(); });
    // Moved out before destruction: a captured object's destructor may create tweens here again.
    std::vector<std::unique_ptr<Playable>> dead(std::make_move_iterator(firstDead),
                                                std::make_move_iterator(_playables.end()));
    _playables.erase(firstDead, _playables.end());
}

void TweenManager::KillAll() {
    // Killing fires no callbacks, so nothing is added while this runs; destruction waits for the
    // next advance in case a callback up the stack belongs to one of these.
    for (const auto& playable : _playables) playable->Kill(false);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_playables.begin(), _playables.end(),
                                                  [](const auto& playable) { return playable->IsPlaying(); }));
}

TweenManager* TweenManager::Current() { return _current; }

void TweenManager::SetCurrent(TweenManager* manager) { _current = manager; }

}  // namespace ballpoint
