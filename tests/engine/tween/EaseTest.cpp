/*
 * Checks the easing curves in two ways. A table compares single points inside each curve with
 * known values, within a small tolerance, and a loop over all listed curves demands exact results
 * at both ends and beyond them. The table catches a wrong shape, the loop a curve that would leave
 * a finished tween slightly off its end value.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace ballpoint {
namespace {

// Kept by hand: a new curve must be added here or the end point test will not cover it.
constexpr Ease ALL_EASES[] = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,  Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::InSine,
                              Ease::OutSine,   Ease::InOutSine, Ease::OutBack,  Ease::InBack};

struct EaseRow {
    const char* name;
    Ease ease;
    float t;
    // For example OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic at 0.75 is 1 - 4 *
    // 0.25^3 = 0.9375. The Back curves leave the range 0..1 on the way, so results must not be
    // clamped.
    float expected;
};

class EaseCurve : public testing::TestWithParam<EaseRow> {};

// Values worked out by hand from the curve formulas.
INSTANTIATE_TEST_SUITE_P(
    HandValues, EaseCurve,
    testing::Values(EaseRow{"Linear_half", Ease::Linear, 0.5f, 0.5f}, EaseRow{"InQuad_half", Ease::InQuad, 0.5f, 0.25f},
                    EaseRow{"OutQuad_half", Ease::OutQuad, 0.5f, 0.75f},
                    EaseRow{"OutQuad_quarter", Ease::OutQuad, 0.25f, 0.4375f},
                    EaseRow{"InOutQuad_quarter", Ease::InOutQuad, 0.25f, 0.125f},
                    EaseRow{"InOutQuad_threeQuarters", Ease::InOutQuad, 0.75f, 0.875f},
                    EaseRow{"InCubic_half", Ease::InCubic, 0.5f, 0.125f},
                    EaseRow{"OutCubic_half", Ease::OutCubic, 0.5f, 0.875f},
                    EaseRow{"InOutCubic_quarter", Ease::InOutCubic, 0.25f, 0.0625f},
                    EaseRow{"InOutCubic_threeQuarters", Ease::InOutCubic, 0.75f, 0.9375f},
                    EaseRow{"InSine_half", Ease::InSine, 0.5f, 0.29289322f},
                    EaseRow{"OutSine_half", Ease::OutSine, 0.5f, 0.70710678f},
                    EaseRow{"InOutSine_quarter", Ease::InOutSine, 0.25f, 0.14644661f},
                    EaseRow{"InOutSine_half", Ease::InOutSine, 0.5f, 0.5f},
                    EaseRow{"OutBack_half_overshoots", Ease::OutBack, 0.5f, 1.0876975f},
                    EaseRow{"InBack_half_undershoots", Ease::InBack, 0.5f, -0.0876975f}),
    [](const testing::TestParamInfo<EaseRow>& row) { return std::string(row.param.name); });

TEST_P(EaseCurve, MatchesHandValue) {
    const EaseRow& row = GetParam();
    EXPECT_NEAR(Evaluate(row.ease, row.t), row.expected, 1e-6f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : ALL_EASES) {
        // Names the failing curve by its enumerator's integer value.
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared without tolerance: sine and overshoot formulas can miss 0 or 1 by a rounding
        // error, which would show as a value that does not quite arrive.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Progress outside 0..1 is clamped rather than extrapolated.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

}  // namespace
}  // namespace ballpoint
