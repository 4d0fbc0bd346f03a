#pragma once

#include <functional>
#include <memory>

#include "engine/tween/PlayableRecord.h"

namespace ballpoint {

// Something the tween manager plays over time: a value tween or a sequence. It lives until it
// completes or is killed; the manager destroys dead ones after an advance, never during a
// callback, so callbacks may kill or create playables freely.
class Playable {
public:
    Playable();
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Playing means neither complete nor killed.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsComplete() const { return _state == State::Complete; }

    // Moves the playable's own clock on by deltaTime seconds.
    void Advance(double deltaTime) { AdvanceTo(Clock() + deltaTime); }
    // Checks the target first: a dead target kills silently, without completion.
    void AdvanceTo(double time);

    // complete = jump to the end state, firing the update and completion callbacks.
    void Kill(bool complete);

    void SetOnUpdate(std::function<void()> onUpdate) { _onUpdate = std::move(onUpdate); }
    void SetOnComplete(std::function<void()> onComplete) { _onComplete = std::move(onComplete); }
    void SetTarget(std::function<bool()> isAlive) { _isAlive = std::move(isAlive); }
    void SetUnscaledTime(bool unscaled) { _unscaled = unscaled; }
    bool UsesUnscaledTime() const { return _unscaled; }

    // A nested playable is driven by its sequence instead of by the manager.
    bool IsNested() const { return _nested; }
    void SetNested(bool nested) { _nested = nested; }

    // Seconds played, and seconds to play in all (infinite for endless loops).
    virtual float Elapsed() const = 0;
    virtual float Duration() const = 0;

    const std::shared_ptr<PlayableRecord>& Record() const { return _record; }

protected:
    // The time on the playable's own clock, as last reached by GoTo.
    virtual double Clock() const = 0;
    // Brings the playable to the given time on its own clock, firing what that passes.
    virtual void GoTo(double time) = 0;
    // Kill(true): lands on the end state and completes.
    virtual void JumpToEnd() = 0;
    virtual void OnKilled() {}

    void FireUpdate();
    // Marks the playable complete and fires the completion callback once.
    void Complete();

private:
    enum class State { Playing, Complete, Killed };

    void Finish(State state);

    State _state = State::Playing;
    bool _unscaled = false;
    bool _nested = false;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    std::function<bool()> _isAlive;
    std::shared_ptr<PlayableRecord> _record;
};

}  // namespace ballpoint
