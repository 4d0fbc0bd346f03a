/*
 * Forwards setup calls, queries and kills to a tween through a shared record that can outlive it.
 * Calls that need a live tween resolve it through Get each time; when that gives null, setup and
 * Kill do nothing, while Elapsed and Duration answer from the numbers kept in the record.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tween.h"

namespace ballpoint {

Tween* TweenHandle::Get() const {
    // A tween that ended during an advance still exists until the manager destroys it, so a
    // non-null pointer is not enough: it must also be playing.
    if (!_record || !_record->playable || !_record->playable->IsPlaying()) return nullptr;
    // Only the manager makes these handles, and only for tweens.
    return static_cast<Tween*>(_record->playable);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* tween = Get()) tween->SetEase(ease);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (Tween* tween = Get()) tween->SetDelay(seconds);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> onUpdate) const {
    if (Tween* tween = Get()) tween->SetOnUpdate(std::move(onUpdate));
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> onComplete) const {
    if (Tween* tween = Get()) tween->SetOnComplete(std::move(onComplete));
    return *this;
}

TweenHandle TweenHandle::SetTarget(std::function<bool()> isAlive) const {
    if (Tween* tween = Get()) tween->SetTarget(std::move(isAlive));
    return *this;
}

TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) const {
    if (Tween* tween = Get()) tween->SetUnscaledTime(unscaled);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType loopType) const {
    if (Tween* tween = Get()) tween->SetLoops(loops, loopType);
    return *this;
}

bool TweenHandle::IsActive() const { return Get() != nullptr; }

bool TweenHandle::IsComplete() const {
    if (!_record) return false;
    // Get would hide a tween that has ended but is not yet destroyed, so the playable is asked
    // directly.
    if (_record->playable) return _record->playable->IsComplete();
    return _record->complete;
}

float TweenHandle::Elapsed() const {
    if (!_record) return 0.0f;
    if (Tween* tween = Get()) return tween->Elapsed();
    return _record->elapsed;
}

float TweenHandle::Duration() const {
    if (!_record) return 0.0f;
    if (Tween* tween = Get()) return tween->Duration();
    return _record->duration;
}

void TweenHandle::Kill(bool complete) const {
    // An ended tween gives null here, so Kill(true) cannot complete it a second time.
    if (Tween* tween = Get()) tween->Kill(complete);
}

}  // namespace ballpoint
