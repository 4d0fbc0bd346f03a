#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Playable.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace ballpoint {

// A timeline of callbacks, intervals and tweens, played as one. An element at time t plays in the
// first advance whose time reaches t; an advance that passes several elements plays them in time
// order (elements at the same time in the order they were added), with tweens seeing every
// start and end they pass. Tweens placed here stop running on their own and play from their
// place on the timeline, on the sequence's clock (their own unscaled setting is not used); a
// tween's delay and loops, as set when it is placed, make up its room there.
class Sequence final : public Playable {
public:
    Sequence() = default;

    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float atTime, std::function<void()> callback);
    void AppendInterval(float seconds);
    // At the end of the timeline.
    void Append(const TweenHandle& tween);
    // Together with the element added last.
    void Join(const TweenHandle& tween);
    void Insert(float atTime, const TweenHandle& tween);

    float Elapsed() const override { return static_cast<float>(_position); }
    float Duration() const override { return static_cast<float>(_duration); }

private:
    enum class ElementKind { Callback, Interval, Tween };
    struct Element {
        ElementKind kind;
        double start;
        double length;
        std::function<void()> callback;
        std::shared_ptr<PlayableRecord> tween;
        bool done = false;
    };

    double Clock() const override { return _position; }
    void GoTo(double time) override;
    void JumpToEnd() override { GoTo(_duration); }
    void OnKilled() override;

    void Place(std::unique_ptr<Element> element);
    void PlaceTween(double start, const TweenHandle& handle);
    // The first element start or end after from, or to when none comes before it.
    double NextStop(double from, double to) const;
    void PlayUpTo(double time);
    // Nested tweens whose room was changed after they were placed are made to land at the end.
    void CompleteLeftovers();

    // Sorted by start, stably; owned through pointers so an element outlives additions made by its callback.
    std::vector<std::unique_ptr<Element>> _elements;
    double _duration = 0.0;
    double _position = 0.0;
    double _lastStart = 0.0;
};

}  // namespace ballpoint
