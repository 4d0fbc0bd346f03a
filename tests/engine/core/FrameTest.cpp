/*
 * Pins down how the engine turns frame lengths into physics steps and clock readings. Most tests
 * build a TestWorld from a frame time and a fixed step, advance it by whole frames, then read Time
 * or a component that counts its own hooks. Later tests swap the steady frame length for a source
 * function and check the bounds put on what it returns. The last one asks a Clock directly, with
 * no world around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

class StepCounter : public Component {
public:
    // Starts with one zero so that back() has an element to count into during the first frame. A
    // new zero is pushed when a frame ends, so entry n belongs to frame n + 1.
    std::vector<int> stepsPerFrame{0};
    std::vector<float> stepDeltas;

protected:
    void OnPhysicsStep() override {
        ++stepsPerFrame.back();
        stepDeltas.push_back(Time::DeltaTime());
    }
    void OnAfterEveryFrame() override { stepsPerFrame.push_back(0); }
};

TEST(FrameTest, PhysicsStepsFollowTheFixedStep) {
    struct Case {
        float frameTime;
        float fixedStep;
        std::vector<int> expected;  // steps in frames 2..7
    };
    // Time left over from one frame carries into the next. With 0.05 s frames and 0.02 s steps,
    // frame 1 runs 2 steps and leaves 0.01 s, so frame 2 has 0.06 s and runs 3.
    const Case cases[] = {
        {1.0f / 72, 1.0f / 72, {1, 1, 1, 1, 1, 1}},
        {1.0f / 36, 1.0f / 72, {2, 2, 2, 2, 2, 2}},
        {1.0f / 144, 1.0f / 72, {1, 0, 1, 0, 1, 0}},
        {0.05f, 0.02f, {3, 2, 3, 2, 3, 2}},
        {1.0f, 0.01f, {8, 8, 8, 8, 8, 8}},  // bounded, so a stall cannot snowball
    };
    for (const Case& c : cases) {
        TestWorld world(c.frameTime, c.fixedStep);
        StepCounter& counter = world.SpawnWith<StepCounter>("counter");
        world.Step(7);
        // Entry 0 is frame 1, which has nothing carried over, and entry 7 is the zero pushed after
        // the last frame; both are left out.
        const std::vector<int> seen(counter.stepsPerFrame.begin() + 1, counter.stepsPerFrame.begin() + 7);
        EXPECT_EQ(seen, c.expected) << "frame " << c.frameTime << " step " << c.fixedStep;
        for (float delta : counter.stepDeltas) EXPECT_FLOAT_EQ(delta, c.fixedStep);
    }
}

TEST(FrameTest, TimesAdvanceWithTheSimulatedClock) {
    TestWorld world(0.1f, 0.1f);
    world.Step(5);
    EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-6f);
    // At scale zero game time stays at 0.5 s while unscaled time, real time and the frame count go
    // on.
    Time::SetTimeScale(0.0f);
    world.Step(5);
    EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::RealTimeSinceStartup(), 1.0f, 1e-6f);
    EXPECT_EQ(Time::FrameCount(), 10);
}

TEST(FrameTest, StepSecondsRunsWholeFrames) {
    TestWorld world(0.25f, 0.25f);
    world.StepSeconds(1.0);
    EXPECT_EQ(world.Frame(), 4);
    // A span shorter than one frame still costs a whole 0.25 s frame.
    world.StepSeconds(0.1);
    EXPECT_EQ(world.Frame(), 5);
}

}  // namespace
}  // namespace ballpoint

namespace ballpoint {
namespace {

TEST(FrameTest, AFrameTimeSourceDrivesTheClock) {
    TestWorld world(0.1f, 0.05f);
    const float lengths[] = {0.05f, 0.1f, 0.2f, 5.0f};
    std::size_t next = 0;
    world.GetEngine().SetFrameTimeSource([&] { return lengths[next++]; });
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        world.Step();
        seen.push_back(Time::UnscaledDeltaTime());
    }
    // The engine's stall limit still holds.
    EXPECT_EQ(seen, (std::vector<float>{0.05f, 0.1f, 0.2f, world.GetEngine().Configuration().maximumDeltaTime}));
    // An empty source hands the clock back to the world's own 0.1 s frames.
    world.GetEngine().SetFrameTimeSource({});
    world.Step();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
}

// A frame time from outside (a recording, an option) never freezes or flings the game.
TEST(FrameTest, FrameTimesOutOfRangeAreBroughtInsideAndLoggedOnce) {
    LogCapture log;
    TestWorld world(0.1f, 0.05f);
    const float max = world.GetEngine().Configuration().maximumDeltaTime;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float lengths[] = {nan, 0.0f, -1.0f, -inf, inf, 1e30f, 1e7f, 0.02f};
    // Lengths that are not a number or not above zero become the world's own 0.1 s, oversized ones
    // are cut to the maximum, and 0.02 passes unchanged.
    const float expected[] = {0.1f, 0.1f, 0.1f, 0.1f, max, max, max, 0.02f};
    std::size_t next = 0;
    world.GetEngine().SetFrameTimeSource([&] { return lengths[next++]; });
    for (const float length : expected) {
        world.Step();
        EXPECT_EQ(Time::UnscaledDeltaTime(), length);
    }
    // A single NaN or infinity added to the running total would stay in it for good.
    EXPECT_TRUE(std::isfinite(Time::GameTimeAsDouble()));
    int warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.text.find("out of range") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(FrameTest, ASimulatedFrameTimeStaysWithinTheFrameLimits) {
    // A huge finite length is cut to the limit and zero is raised to the minimum, but infinity is
    // replaced by 1/72 s rather than cut.
    EXPECT_EQ(Clock(ClockMode::Simulated, 1e7f, 1.0f / 3.0f).NextFrameTime(), 1.0f / 3.0f);
    EXPECT_EQ(Clock(ClockMode::Simulated, 0.0f, 1.0f / 3.0f).NextFrameTime(), Clock::MINIMUM_FRAME_TIME);
    EXPECT_EQ(Clock(ClockMode::Simulated, std::numeric_limits<float>::infinity(), 1.0f / 3.0f).NextFrameTime(),
              1.0f / 72.0f);
}

}  // namespace
}  // namespace ballpoint
