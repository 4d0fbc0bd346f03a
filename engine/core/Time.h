#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace ballpoint {

enum class ClockMode {
    Real,       // frame times measured on the steady clock (people playing)
    Simulated,  // every frame lasts exactly the configured frame time (tests, replays, benchmarks)
};

// The engine's clocks for the current frame. Owned by the engine; read it through Time.
struct TimeState {
    double gameTime = 0;             // scaled seconds since start-up, at the start of this frame
    double realTime = 0;             // unscaled seconds since start-up
    float deltaTime = 0;             // scaled length of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 72.0f;
    float timeScale = 1;
    std::int64_t frameCount = 0;     // 1 in the first frame
    bool inPhysicsStep = false;
};

// Game time of the running engine. Inside a physics step DeltaTime is the fixed step.
class Time {
public:
    static float GameTime();
    static double GameTimeAsDouble();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float RealTimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
};

// Produces the unscaled length of each frame.
class Clock {
public:
    // The shortest frame a simulated clock or a frame-time source may give.
    static constexpr float MINIMUM_FRAME_TIME = 0.0001f;

    // A simulated frame time outside [MINIMUM_FRAME_TIME, maximumDeltaTime] is brought inside.
    Clock(ClockMode mode, float simulatedFrameTime, float maximumDeltaTime);
    ClockMode Mode() const { return _mode; }
    // Seconds since the previous call (the first call gives the simulated frame time, or 0 for a
    // real clock), clamped to the maximum so a stall does not fling bodies.
    float NextFrameTime();
    // From now on every frame's length comes from `source` (a replay of recorded frame times);
    // an empty function goes back to the clock's own mode. A source's value that is not a number,
    // not positive or too short gives the simulated frame time instead, one that is too long the
    // maximum; the first such value is logged as a warning.
    void SetFrameTimeSource(std::function<float()> source) { _source = std::move(source); }

private:
    float FromSource();

    std::function<float()> _source;
    ClockMode _mode;
    float _simulatedFrameTime;
    float _maximumDeltaTime;
    bool _started = false;
    bool _warnedAboutSource = false;
    std::chrono::steady_clock::time_point _last;
};

}  // namespace ballpoint
