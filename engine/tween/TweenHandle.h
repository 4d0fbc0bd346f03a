#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/PlayableRecord.h"

namespace ballpoint {

class Tween;

// A weak, copyable reference to a tween owned by the tween manager. Once the tween has finished
// or been killed (or its manager is gone) the handle is inert: setup calls do nothing, and the
// queries report the last state. A default handle refers to nothing.
// Setup calls return the handle so they chain; set a tween up before appending it to a sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // Waits this long before the start value is read and the tween begins.
    TweenHandle SetDelay(float seconds) const;
    // Called after every advance that moved the value, the last one included.
    TweenHandle OnUpdate(std::function<void()> onUpdate) const;
    // Called once, after the end value is set; never for a tween that was killed.
    TweenHandle OnComplete(std::function<void()> onComplete) const;
    // Asked before every advance; once it answers false the tween is killed without completion.
    TweenHandle SetTarget(std::function<bool()> isAlive) const;
    // Plays on real time, ignoring the time scale.
    TweenHandle SetUnscaledTime(bool unscaled) const;
    // loops = -1 repeats for ever.
    TweenHandle SetLoops(int loops, LoopType loopType = LoopType::Restart) const;

    bool IsActive() const;
    bool IsComplete() const;
    // Seconds played after the delay, across loops; and the seconds of all loops.
    float Elapsed() const;
    float Duration() const;

    // complete = set the end value now and fire the update and completion callbacks.
    void Kill(bool complete = false) const;

private:
    friend class TweenManager;
    friend class Sequence;

    explicit TweenHandle(std::shared_ptr<PlayableRecord> record) : _record(std::move(record)) {}
    // The live tween, or null.
    Tween* Get() const;

    std::shared_ptr<PlayableRecord> _record;
};

}  // namespace ballpoint
