#pragma once

#include <functional>
#include <memory>

#include "engine/tween/PlayableRecord.h"
#include "engine/tween/TweenHandle.h"

namespace ballpoint {

class Sequence;

// A weak, copyable reference to a sequence owned by the tween manager; inert once the sequence
// has finished or been killed, like TweenHandle. Calls return the handle so they chain.
// Build the timeline before the sequence's first advance; it starts on the next advance.
class SequenceHandle {
public:
    SequenceHandle() = default;

    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float atTime, std::function<void()> callback) const;
    SequenceHandle AppendInterval(float seconds) const;
    // The tween stops running on its own and plays at the end of the timeline.
    SequenceHandle Append(const TweenHandle& tween) const;
    // The tween plays together with (from the start of) the element added last.
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Insert(float atTime, const TweenHandle& tween) const;

    // Called after every advance of the sequence.
    SequenceHandle OnUpdate(std::function<void()> onUpdate) const;
    // Called once, when the end of the timeline is reached; never after a kill.
    SequenceHandle OnComplete(std::function<void()> onComplete) const;
    // Asked before every advance; once false the sequence and its tweens are killed silently.
    SequenceHandle SetTarget(std::function<bool()> isAlive) const;
    SequenceHandle SetUnscaledTime(bool unscaled) const;

    bool IsActive() const;
    bool IsComplete() const;
    float Elapsed() const;
    float Duration() const;

    // Kills the sequence with its tweens; complete = play everything left at once, then complete.
    void Kill(bool complete = false) const;

private:
    friend class TweenManager;

    explicit SequenceHandle(std::shared_ptr<PlayableRecord> record) : _record(std::move(record)) {}
    // The live sequence, or null.
    Sequence* Get() const;

    std::shared_ptr<PlayableRecord> _record;
};

}  // namespace ballpoint
