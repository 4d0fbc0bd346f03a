#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ballpoint {

namespace {
TimeState& Now() { return Engine::Current().Time(); }
}  // namespace

float Time::GameTime() { return static_cast<float>(Now().gameTime); }
double Time::GameTimeAsDouble() { return Now().gameTime; }
float Time::DeltaTime() { return Now().inPhysicsStep ? Now().fixedDeltaTime : Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { Now().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::RealTimeSinceStartup() { return static_cast<float>(Now().realTime); }
float Time::TimeScale() { return Now().timeScale; }
void Time::SetTimeScale(float scale) { Now().timeScale = std::max(scale, 0.0f); }
std::int64_t Time::FrameCount() { return Now().frameCount; }

Clock::Clock(ClockMode mode, float simulatedFrameTime, float maximumDeltaTime)
    : _mode(mode), _simulatedFrameTime(simulatedFrameTime), _maximumDeltaTime(maximumDeltaTime) {}

float Clock::NextFrameTime() {
    if (_source) return std::clamp(_source(), 0.0f, _maximumDeltaTime);
    if (_mode == ClockMode::Simulated) return _simulatedFrameTime;
    const auto now = std::chrono::steady_clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        return _simulatedFrameTime;
    }
    const float elapsed = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return std::clamp(elapsed, 0.0f, _maximumDeltaTime);
}

}  // namespace ballpoint
