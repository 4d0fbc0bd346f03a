/*
 * Places a slider's knob along its local x axis, steps the world and checks the percentage it
 * reads and the event it raises. The event carries the raw whole percent, while SlidePercentage()
 * is clamped to 0..100. The last test takes the range from a joint instead of the defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/Slider.h"
#include "tests/interaction/ControlBuilders.h"
#include "tests/interaction/GrabWorld.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

struct PositionRow {
    const char* name;
    float x;          // the knob's local x, default range −0.15..0.15
    bool reported;    // the first frame's value differs from the 0 it starts from
    float reportedValue;
    float percentage;
};

class SliderPositions : public testing::TestWithParam<PositionRow> {};

// Past an end the two outputs part: at 0.2 the event reports 117 and SlidePercentage() gives 100;
// at −0.25 they are −33 and 0.
TEST_P(SliderPositions, TheKnobsPlaceGivesAWholePercentRoundedUp) {
    const PositionRow& row = GetParam();
    TestWorld world;
    Slider& slider = world.SpawnWith<Slider>("Knob");
    std::vector<float> reports;
    slider.onSliderChange.AddListener([&reports](float value) { reports.push_back(value); });
    slider.GetTransform().SetLocalPosition({row.x, 0, 0});
    world.Step();
    if (row.reported) {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], row.reportedValue);
    } else {
        EXPECT_TRUE(reports.empty());
    }
    EXPECT_EQ(slider.SlidePercentage(), row.percentage);
}

// The expected values fit (x − 0.001 + 0.15) / 0.3 × 100, rounded up. At −0.148 that is 0.33 and
// gives 1; at −0.1499 it is −0.3 and gives 0, which equals the starting value and so raises no
// event.
INSTANTIATE_TEST_SUITE_P(
    DefaultRange, SliderPositions,
    testing::Values(PositionRow{"LowEnd", -0.15f, false, 0, 0}, PositionRow{"JustAboveTheLowEnd", -0.1499f, false, 0, 0},
                    PositionRow{"OnePercent", -0.148f, true, 1, 1}, PositionRow{"Centre", 0, true, 50, 50},
                    PositionRow{"JustBelowTheHighEnd", 0.1499f, true, 100, 100},
                    PositionRow{"HighEnd", 0.15f, true, 100, 100},
                    PositionRow{"PushedPastTheHighEnd", 0.2f, true, 117, 100},
                    PositionRow{"PushedPastTheLowEnd", -0.25f, true, -33, 0}),
    RowName{});

TEST(SliderTest, ReportsOnlyWhenTheWholePercentChanges) {
    TestWorld world;
    Slider& slider = world.SpawnWith<Slider>("Knob");
    std::vector<float> reports;
    slider.onSliderChange.AddListener([&reports](float value) { reports.push_back(value); });
    // Six frames give three reports: 50 on the first, 51 at 3 mm, and 50 again on the return. The
    // repeated places and the 0.5 mm move are silent.
    for (float x : {0.0f, 0.0f, 0.0005f, 0.003f, 0.003f, 0.0f}) {
        slider.GetTransform().SetLocalPosition({x, 0, 0});
        world.Step();
    }
    EXPECT_EQ(reports, (std::vector<float>{50, 51, 50})) << "0.5 mm stays within the same percent";
}

// A joint of 0.05 m makes the range its travel, −0.05..0.05 (the default range would read 59 and 42).
TEST(SliderTest, AConfigurableJointsLimitIsTheRange) {
    struct Case {
        float x;
        float percentage;
    };
    for (const Case& c : {Case{0.0255f, 75}, Case{-0.0245f, 25}, Case{-0.05f, 0}}) {
        SCOPED_TRACE(c.x);
        // A new world for each case, so that no earlier knob or joint takes part.
        GrabWorld w;
        SliderKnob knob = SpawnSliderKnob({0, 1, 0}, 0.05f, c.x);
        // The range is checked after a step, together with the percentage worked out from it.
        w.Step();
        EXPECT_EQ(knob.slider->slideRangeLow, -0.05f);
        EXPECT_EQ(knob.slider->slideRangeHigh, 0.05f);
        EXPECT_EQ(knob.slider->SlidePercentage(), c.percentage);
    }
}

}  // namespace
}  // namespace ballpoint
