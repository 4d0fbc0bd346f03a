/*
 * Forwards calls to a sequence through a shared record, so a handle can be kept after the sequence
 * is gone. Get decides whether the sequence still plays: if not, changes are dropped quietly and
 * the queries answer from what is left. Changes return another handle on the same record, which
 * allows chaining.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/tween/Sequence.h"

namespace ballpoint {

Sequence* SequenceHandle::Get() const {
    // A finished sequence may still exist until the manager removes it, so the pointer alone is
    // not enough; it must also be playing.
    if (!_record || !_record->playable || !_record->playable->IsPlaying()) return nullptr;
    // Only the manager makes these handles, and only for sequences.
    return static_cast<Sequence*>(_record->playable);
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    // On an ended sequence the callback is discarded and never runs.
    if (Sequence* sequence = Get()) sequence->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) const {
    if (Sequence* sequence = Get()) sequence->InsertCallback(atTime, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Sequence* sequence = Get()) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    if (Sequence* sequence = Get()) sequence->Append(tween);
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (Sequence* sequence = Get()) sequence->Join(tween);
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) const {
    if (Sequence* sequence = Get()) sequence->Insert(atTime, tween);
    return *this;
}

SequenceHandle SequenceHandle::OnUpdate(std::function<void()> onUpdate) const {
    // This replaces the earlier update callback; they do not add up.
    if (Sequence* sequence = Get()) sequence->SetOnUpdate(std::move(onUpdate));
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(std::function<void()> onComplete) const {
    if (Sequence* sequence = Get()) sequence->SetOnComplete(std::move(onComplete));
    return *this;
}

SequenceHandle SequenceHandle::SetTarget(std::function<bool()> isAlive) const {
    if (Sequence* sequence = Get()) sequence->SetTarget(std::move(isAlive));
    return *this;
}

SequenceHandle SequenceHandle::SetUnscaledTime(bool unscaled) const {
    if (Sequence* sequence = Get()) sequence->SetUnscaledTime(unscaled);
    return *this;
}

bool SequenceHandle::IsActive() const { return Get() != nullptr; }

bool SequenceHandle::IsComplete() const {
    if (!_record) return false;
    // While the object exists it is asked directly; afterwards the record tells completed from
    // killed, which gives false.
    if (_record->playable) return _record->playable->IsComplete();
    return _record->complete;
}

float SequenceHandle::Elapsed() const {
    if (!_record) return 0.0f;
    if (Sequence* sequence = Get()) return sequence->Elapsed();
    // The value stored at the end: a sequence of 4 seconds killed at 1.5 keeps reporting 1.5 here
    // and 4 as its duration.
    return _record->elapsed;
}

float SequenceHandle::Duration() const {
    if (!_record) return 0.0f;
    // While it plays this can still grow, as elements are added.
    if (Sequence* sequence = Get()) return sequence->Duration();
    return _record->duration;
}

void SequenceHandle::Kill(bool complete) const {
    // A second Kill finds nothing playing, so completion cannot fire twice.
    if (Sequence* sequence = Get()) sequence->Kill(complete);
}

}  // namespace ballpoint
