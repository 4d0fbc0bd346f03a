/*
 * Plays callbacks, intervals and tweens from one list sorted by start time. Placing an element may
 * lengthen the timeline; GoTo then walks from edge to edge, and PlayUpTo runs what is due at each
 * stop. Callbacks may add elements or kill the sequence in the middle of this, so the loops test
 * IsPlaying again and read the duration afresh.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace ballpoint {

namespace {

// Negative values and NaN both become 0.
double NonNegative(float seconds) { return seconds > 0.0f ? static_cast<double>(seconds) : 0.0; }

bool IsLive(const std::shared_ptr<PlayableRecord>& record) {
    return record && record->playable && record->playable->IsPlaying();
}

}  // namespace

void Sequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(static_cast<float>(_duration), std::move(callback));
}

void Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    Place(std::make_unique<Element>(Element{ElementKind::Callback, NonNegative(atTime), 0.0, std::move(callback), {}}));
}

void Sequence::AppendInterval(float seconds) {
    Place(std::make_unique<Element>(Element{ElementKind::Interval, _duration, NonNegative(seconds), {}, {}}));
}

void Sequence::Append(const TweenHandle& tween) { PlaceTween(_duration, tween); }

// Inserted elements count as the last one too; on an empty sequence the start is 0.
void Sequence::Join(const TweenHandle& tween) { PlaceTween(_lastStart, tween); }

void Sequence::Insert(float atTime, const TweenHandle& tween) { PlaceTween(NonNegative(atTime), tween); }

void Sequence::PlaceTween(double start, const TweenHandle& handle) {
    Tween* tween = handle.Get();
    if (!tween) {
        Log::Warning("Sequence: a tween that has finished or been killed cannot be added; it is ignored");
        return;
    }
    if (tween->IsNested()) {
        Log::Warning("Sequence: the tween already plays in a sequence; it is ignored");
        return;
    }
    tween->SetNested(true);
    // A tween that has already run a little starts over, so it fills its whole place on the
    // timeline.
    tween->Rewind();
    Place(std::make_unique<Element>(Element{ElementKind::Tween, start, tween->TimelineLength(), {}, tween->Record()}));
}

void Sequence::Place(std::unique_ptr<Element> element) {
    _lastStart = element->start;
    // With a duration of 2, a length of 1 placed at 0.5 changes nothing, while a length of 3
    // extends it to 3.5.
    _duration = std::max(_duration, element->start + element->length);
    // The upper bound lies behind equal starts, which keeps those in the order they were added.
    const auto at = std::upper_bound(_elements.begin(), _elements.end(), element->start,
                                     [](double start, const auto& other) { return start < other->start; });
    _elements.insert(at, std::move(element));
}

void Sequence::GoTo(double time) {
    if (!IsPlaying()) return;
    // The position never moves back, even when an earlier time is asked for.
    const double target = std::max(time, _position);
    // One stop at a time, since a callback may lengthen the timeline while it plays.
    do {
        // Going from 0 to 3 with a tween over 0 to 2 and a callback at 1 stops at 1, then at 2.
        // The body runs at least once, so elements at time 0 play even when the duration is 0.
        _position = NextStop(_position, std::min(target, _duration));
        PlayUpTo(_position);
        if (!IsPlaying()) return;
    } while (_position < std::min(target, _duration));
    FireUpdate();
    // The update callback may have killed the sequence or added to its end, so both are checked
    // after it.
    if (!IsPlaying() || _position < _duration) return;
    CompleteLeftovers();
    Complete();
}

double Sequence::NextStop(double from, double to) const {
    double stop = to;
    for (const auto& element : _elements) {
        for (double edge : {element->start, element->start + element->length}) {
            // The edge must lie strictly after the current position, otherwise the walk would stay
            // in place.
            if (edge > from && edge < stop) stop = edge;
        }
    }
    return stop;
}

void Sequence::PlayUpTo(double time) {
    // By index: a callback may add elements, which only moves later ones further back.
    for (std::size_t i = 0; i < _elements.size() && IsPlaying(); ++i) {
        Element& element = *_elements[i];
        if (element.done || element.start > time) continue;
        switch (element.kind) {
            case ElementKind::Interval:
                element.done = true;
                break;
            case ElementKind::Callback:
                // Marked before the call, so it is skipped if an insertion shifts it to a later
                // index.
                element.done = true;
                if (auto callback = std::move(element.callback)) callback();
                break;
            case ElementKind::Tween: {
                const std::shared_ptr<PlayableRecord> record = element.tween;
                // The tween gets its own local time: at 2.5 on the timeline, one that starts at 2
                // is brought to 0.5. It is advanced again at each later stop until it is no longer
                // live.
                if (IsLive(record)) record->playable->AdvanceTo(time - element.start);
                element.done = !IsLive(record);
                break;
            }
        }
    }
}

void Sequence::CompleteLeftovers() {
    for (std::size_t i = 0; i < _elements.size() && IsPlaying(); ++i) {
        const std::shared_ptr<PlayableRecord> record = _elements[i]->tween;
        if (IsLive(record)) record->playable->Kill(true);
    }
}

void Sequence::OnKilled() {
    for (const auto& element : _elements) {
        // Nested tweens are driven by the sequence alone, so they end with it, without completing.
        if (IsLive(element->tween)) element->tween->playable->Kill(false);
    }
}

}  // namespace ballpoint
