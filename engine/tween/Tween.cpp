/*
 * Turns a playback clock into eased values. GoTo sets the clock, waits out the delay, has the
 * derived class capture the start value once, then either maps the played time to a loop and a
 * progress or ends through FinishAtEnd. JumpToEnd skips the mapping but shares the capture and the
 * finish.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ballpoint {

Tween::Tween(float duration) : _duration(duration > 0.0f ? duration : 0.0f) {}

void Tween::SetLoops(int loops, LoopType loopType) {
    _loops = loops == -1 ? -1 : std::max(loops, 1);
    _loopType = loopType;
}

void Tween::Rewind() {
    // With this cleared, the next GoTo past the delay reads the start value again.
    _started = false;
    _clock = 0.0;
}

float Tween::Elapsed() const {
    const double played = std::clamp(_clock - _delay, 0.0, PlayLength());
    return static_cast<float>(played);
}

float Tween::Duration() const { return static_cast<float>(PlayLength()); }

double Tween::TimelineLength() const {
    // A 1 s delay with three loops of 2 s takes 7 s; an endless tween takes 3 s.
    return static_cast<double>(_delay) + static_cast<double>(_duration) * (IsEndless() ? 1 : _loops);
}

double Tween::PlayLength() const {
    if (IsEndless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(_duration) * _loops;
}

bool Tween::EndsAtEnd() const {
    return _loopType == LoopType::Restart || IsEndless() || _loops % 2 == 1;
}

void Tween::GoTo(double time) {
    if (!IsPlaying()) return;
    _clock = std::max(time, 0.0);
    if (_clock < _delay) return;
    if (!_started) {
        _started = true;
        CaptureStart();
        // The capture runs the caller's getter, which may kill this tween; the setter must not run
        // after that.
        if (!IsPlaying()) return;
    }
    const double played = _clock - _delay;
    if (played >= PlayLength() || _duration <= 0.0f) {
        // An endless zero-length tween would never finish; it completes like a zero duration.
        FinishAtEnd();
        return;
    }
    // With a duration of 2 and 3.5 played, loop is 1 and progress 0.75; a yoyo runs odd loops
    // backward, giving 0.25.
    const double loop = std::floor(played / _duration);
    float progress = static_cast<float>((played - loop * _duration) / _duration);
    const bool backward = _loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
    if (backward) progress = 1.0f - progress;
    ApplyProgress(Evaluate(_ease, progress));
    FireUpdate();
}

void Tween::JumpToEnd() {
    // An endless tween has an infinite length, so its clock stays put.
    if (!IsEndless()) _clock = std::max(_clock, _delay + PlayLength());
    if (!_started) {
        _started = true;
        CaptureStart();
        if (!IsPlaying()) return;
    }
    FinishAtEnd();
}

void Tween::FinishAtEnd() {
    ApplyEndpoint(EndsAtEnd());
    FireUpdate();
    Complete();
}

}  // namespace ballpoint
