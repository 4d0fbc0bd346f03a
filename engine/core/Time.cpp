/*
 * Serves the current frame's times from the engine's TimeState and works out how long the next
 * frame lasts. The Time functions look the state up through Engine::Current on each call, so a
 * setter takes effect at the next read. A Clock takes a frame's length from the frame-time source
 * if one is set, else from the fixed simulated length or the steady clock, depending on its mode.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ballpoint {

namespace {
TimeState& Now() { return Engine::Current().Time(); }
}  // namespace

float Time::GameTime() { return static_cast<float>(Now().gameTime); }
double Time::GameTimeAsDouble() { return Now().gameTime; }
float Time::DeltaTime() { return Now().inPhysicsStep ? Now().fixedDeltaTime : Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }
// The floor keeps the physics step above zero: a request for 0 gives 0.0001 s.
void Time::SetFixedDeltaTime(float seconds) { Now().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::RealTimeSinceStartup() { return static_cast<float>(Now().realTime); }
float Time::TimeScale() { return Now().timeScale; }
void Time::SetTimeScale(float scale) { Now().timeScale = std::max(scale, 0.0f); }
std::int64_t Time::FrameCount() { return Now().frameCount; }

Clock::Clock(ClockMode mode, float simulatedFrameTime, float maximumDeltaTime)
    : _mode(mode),
      _maximumDeltaTime(std::isfinite(maximumDeltaTime) ? std::max(maximumDeltaTime, MINIMUM_FRAME_TIME) : 1.0f) {
    // Set in the body because _simulatedFrameTime is declared before _maximumDeltaTime and would
    // be initialized first, while this clamp reads the maximum.
    _simulatedFrameTime = std::isfinite(simulatedFrameTime)
                              ? std::clamp(simulatedFrameTime, MINIMUM_FRAME_TIME, _maximumDeltaTime)
                              : std::min(1.0f / 72.0f, _maximumDeltaTime);
}

float Clock::FromSource() {
    const float wanted = _source();
    float frameTime = wanted;
    // A NaN would make every later time NaN, and a frame of no length never moves a routine on.
    if (!std::isfinite(wanted) || wanted < MINIMUM_FRAME_TIME) {
        // Only positive infinity counts as too long here; NaN, negative infinity, zero and 0.00005
        // take the simulated length.
        frameTime = wanted == std::numeric_limits<float>::infinity() ? _maximumDeltaTime : _simulatedFrameTime;
    } else if (wanted > _maximumDeltaTime) {
        frameTime = _maximumDeltaTime;
    }
    // NaN compares unequal to everything, so it is reported too.
    if (frameTime != wanted && !_warnedAboutSource) {
        _warnedAboutSource = true;
        Log::Warning("A frame time of " + std::to_string(wanted) + " s is out of range; frame " +
                     std::to_string(Engine::CurrentOrNull() ? Engine::Current().Time().frameCount + 1 : 0) +
                     " lasts " + std::to_string(frameTime) + " s instead (later ones are not logged).");
    }
    return frameTime;
}

float Clock::NextFrameTime() {
    if (_source) return FromSource();
    if (_mode == ClockMode::Simulated) return _simulatedFrameTime;
    const auto now = std::chrono::steady_clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        // There is no earlier reading to subtract yet.
        return _simulatedFrameTime;
    }
    const float elapsed = std::chrono::duration<float>(now - _last).count();
    // Storing the true reading drops what the clamp cuts off: with a maximum of 0.1 s, a stall of
    // 2 s gives 0.1 and the rest is not made up later.
    _last = now;
    return std::clamp(elapsed, 0.0f, _maximumDeltaTime);
}

}  // namespace ballpoint
