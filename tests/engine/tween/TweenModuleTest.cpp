/*
 * Plays two tweens through whole engine frames rather than a bare manager, and sets the time scale
 * to 0 in between to tell game time from unscaled time.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// The way game code uses tweens: through Tweens, played by the engine's frames.
TEST(TweenModule, EngineFramesPlayTweensOnGameTimeAndUnscaledOnesThroughAPause) {
    TestWorld world;
    float panelAlpha = 0.0f;
    float pauseMenuAlpha = 0.0f;
    const TweenHandle fade =
        Tweens::To([&] { return panelAlpha; }, [&](float v) { panelAlpha = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return pauseMenuAlpha; }, [&](float v) { pauseMenuAlpha = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaledTime(true);

    world.Step(5);
    EXPECT_NEAR(panelAlpha, 0.5f, 1e-5f);
    Time::SetTimeScale(0.0f);
    world.Step(3);
    EXPECT_NEAR(panelAlpha, 0.5f, 1e-5f);
    EXPECT_NEAR(pauseMenuAlpha, 0.8f, 1e-5f);
    // The pause took nothing from the fade: five more frames of 0.1 s add the missing 0.5.
    Time::SetTimeScale(1.0f);
    world.Step(5);
    EXPECT_EQ(panelAlpha, 1.0f);
    EXPECT_TRUE(fade.IsComplete());
}

}  // namespace
}  // namespace ballpoint
