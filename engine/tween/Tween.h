#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Playable.h"
#include "engine/tween/TweenHandle.h"

namespace ballpoint {

// A tween of one value from where it stands when the tween starts (after its delay) to an end
// value, over a duration. Created by TweenManager and reached through TweenHandle; the value
// kind lives in the derived class.
class Tween : public Playable {
public:
    explicit Tween(float duration);

    void SetEase(Ease ease) { _ease = ease; }
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }
    // loops = -1 repeats for ever; other counts below 1 mean one loop.
    void SetLoops(int loops, LoopType loopType);
    // Forgets any progress, for a tween that a sequence takes over: it starts again in there.
    void Rewind();

    // Seconds of play after the delay, across all loops.
    float Elapsed() const override;
    float Duration() const override;
    // Delay plus all loops: the room a tween takes in a sequence (one loop for endless ones).
    double TimelineLength() const;

protected:
    // Reads the start value from the getter.
    virtual void CaptureStart() = 0;
    // Sets the value at eased progress (0 = start, 1 = end).
    virtual void ApplyProgress(float eased) = 0;
    // Sets exactly the end value, or exactly the start value.
    virtual void ApplyEndpoint(bool atEnd) = 0;

private:
    double Clock() const override { return _clock; }
    void GoTo(double time) override;
    void JumpToEnd() override;

    bool IsEndless() const { return _loops < 0; }
    double PlayLength() const;
    // Where the value rests once all loops are played: a yoyo with an even count is back at the start.
    bool EndsAtEnd() const;
    void FinishAtEnd();

    float _duration;
    float _delay = 0.0f;
    Ease _ease = DEFAULT_EASE;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _started = false;
    double _clock = 0.0;
};

}  // namespace ballpoint
