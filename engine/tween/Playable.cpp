/*
 * Takes a playable from playing to complete or killed and leaves its last figures in the record
 * shared with handles. AdvanceTo checks the target and then lets the derived GoTo do the moving.
 */
#include "engine/tween/Playable.h"

namespace ballpoint {

Playable::Playable() : _record(std::make_shared<PlayableRecord>()) { _record->playable = this; }

Playable::~Playable() { _record->playable = nullptr; }

void Playable::AdvanceTo(double time) {
    if (!IsPlaying()) return;
    if (_isAlive && !_isAlive()) {
        Kill(false);
        return;
    }
    GoTo(time);
}

void Playable::Kill(bool complete) {
    if (!IsPlaying()) return;
    if (complete) {
        JumpToEnd();
        return;
    }
    Finish(State::Killed);
    OnKilled();
}

void Playable::FireUpdate() {
    if (!_onUpdate || !IsPlaying()) return;
    // Moved out while it runs, so the callback may replace itself without destroying the running one.
    auto onUpdate = std::move(_onUpdate);
    onUpdate();
    if (!_onUpdate) _onUpdate = std::move(onUpdate);
}

void Playable::Complete() {
    if (!IsPlaying()) return;
    // The state is final before the callback runs, so a Kill from inside it does nothing.
    Finish(State::Complete);
    if (auto onComplete = std::move(_onComplete)) onComplete();
}

void Playable::Finish(State state) {
    _state = state;
    _record->complete = state == State::Complete;
    // Copied here because handles read these after the playable is destroyed.
    _record->elapsed = Elapsed();
    _record->duration = Duration();
}

}  // namespace ballpoint
