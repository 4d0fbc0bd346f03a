/*
 * Drives value tweens through fixed steps and checks what the getter, setter and callbacks see. A
 * tween reads its start value through the getter when it begins to play, then each step passes an
 * eased value to the setter before OnUpdate runs, and the last step sets the exact end value
 * before OnComplete. The fixtures step game and real time together by 0.1 s, so ten steps make one
 * second; tests that need the two apart call Advance directly. Rounding of whole-number tweens is
 * checked on Interpolate itself, without a manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"
#include "tests/engine/tween/TweenStepper.h"

namespace ballpoint {
namespace {

// Compares exactly, with one overload per tweened type: an end value missed by a single rounding
// error counts as different.
bool Same(float a, float b) { return a == b; }
bool Same(int a, int b) { return a == b; }
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Start and end values chosen so that start + (end - start) * 1 misses the end in float arithmetic.
template <typename T>
struct EndCase;
template <>
struct EndCase<float> {
    static float Start() { return 0.7f; }
    static float End() { return 0.1f; }
};
template <>
struct EndCase<int> {
    static int Start() { return 3; }
    static int End() { return 1000; }
};
template <>
struct EndCase<Vector3> {
    static Vector3 Start() { return {3.3f, 1.1f, 0.7f}; }
    static Vector3 End() { return {0.1f, -0.3f, 0.1f}; }
};
template <>
struct EndCase<Color> {
    static Color Start() { return {0.7f, 1.1f, 3.3f, 0.7f}; }
    static Color End() { return {0.1f, -0.3f, 0.1f, 0.1f}; }
};

template <typename T>
class TweenEndValue : public TweenStepper {};
using ValueKinds = testing::Types<float, int, Vector3, Color>;
TYPED_TEST_SUITE(TweenEndValue, ValueKinds);

TYPED_TEST(TweenEndValue, LastUpdateSetsExactlyTheEndValueAndCompletesOnce) {
    using T = TypeParam;
    T value = EndCase<T>::Start();
    int updates = 0;
    int completions = 0;
    bool endValueAtCompletion = false;
    // The this-> is needed because the fixture is a template, so its inherited members are not
    // found by their bare names.
    TweenHandle tween = this->manager.To([&] { return value; }, [&](T v) { value = v; }, EndCase<T>::End(), 1.0f);
    tween.OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
        endValueAtCompletion = Same(value, EndCase<T>::End());
    });

    this->Step(9);
    EXPECT_FALSE(tween.IsComplete());
    // At 0.9 s OutQuad gives 0.99, so the int case stands at 3 + 997 * 0.99 = 990.03, rounded to
    // 990.
    EXPECT_FALSE(Same(value, EndCase<T>::End()));
    this->Step(1);
    EXPECT_TRUE(Same(value, EndCase<T>::End()));
    EXPECT_TRUE(endValueAtCompletion);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completions, 1);

    // A finished tween takes no further part: more steps must neither update nor complete it
    // again.
    this->Step(5);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());
}

class ValueTween : public TweenStepper {};

TEST_F(ValueTween, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
    float eased = 0.0f;
    float linear = 0.0f;
    manager.To([&] { return eased; }, [&](float v) { eased = v; }, 10.0f, 1.0f);
    manager.To([&] { return linear; }, [&](float v) { linear = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75.
    EXPECT_NEAR(eased, 7.5f, 1e-5f);
    EXPECT_NEAR(linear, 5.0f, 1e-5f);
}

TEST_F(ValueTween, VectorAndColorMoveEveryComponentAlongTheEase) {
    Vector3 position{0, 2, -4};
    Color color{0, 0, 0, 1};
    manager.To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{4, 2, 0}, 1.0f);
    manager.To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 0}, 1.0f);
    Step(5);
    EXPECT_TRUE(Vector3::Approximately(position, {3, 2, -1}));
    EXPECT_NEAR(color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(color.g, 0.375f, 1e-5f);
    // Blue starts and ends at 0, so no rounding can creep in and the comparison is exact.
    EXPECT_EQ(color.b, 0.0f);
    EXPECT_NEAR(color.a, 0.25f, 1e-5f);
}

TEST_F(ValueTween, IntScoreCountsUpInWholeNumbersCallingBackOnEveryUpdate) {
    int score = 0;
    std::vector<int> shown;
    manager.To([&] { return score; }, [&](int v) { score = v; }, 1000, 5.0f).OnUpdate([&] { shown.push_back(score); });

    Step(1);
    // t = 0.02, OutQuad 0.0396: 39.6 rounds to 40.
    EXPECT_EQ(score, 40);
    Step(24);
    EXPECT_EQ(score, 750);
    Step(25);
    ASSERT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.back(), 1000);
    // Equal neighbours are allowed: at 4.9 s the value 999.6 already rounds to 1000, the same as
    // the final update.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
}

struct IntStepRow {
    const char* name;
    int start;
    int end;
    // The fraction after easing, which may lie outside 0 to 1 when an ease overshoots.
    float eased;
    int expected;
};

class IntInterpolation : public testing::TestWithParam<IntStepRow> {};

// Ties go to the even number: 0.5 becomes 0 and 1.5 becomes 2. The wide span of 4000000000 does
// not fit an int, yet -2000000000 + 0.75 * 4000000000 must come out as 1000000000. Results past
// the int range are held at its limits.
INSTANTIATE_TEST_SUITE_P(
    Rounding, IntInterpolation,
    testing::Values(IntStepRow{"HalfTiesToEvenDown", 0, 1, 0.5f, 0}, IntStepRow{"HalfTiesToEvenUp", 0, 3, 0.5f, 2},
                    IntStepRow{"Downwards", 10, 0, 0.25f, 8}, IntStepRow{"Start", -7, 7, 0.0f, -7},
                    IntStepRow{"End", -7, 7, 1.0f, 7},
                    // Beyond float's whole numbers: 16777218 has no float of its own.
                    IntStepRow{"LargeValuesKeepWholeNumbers", 16777217, 16777219, 0.5f, 16777218},
                    IntStepRow{"SpanWiderThanInt", -2000000000, 2000000000, 0.75f, 1000000000},
                    IntStepRow{"OvershootStaysInRange", 0, INT_MAX, 1.2f, INT_MAX},
                    IntStepRow{"UndershootStaysInRange", INT_MIN, 0, -0.1f, INT_MIN}),
    [](const testing::TestParamInfo<IntStepRow>& row) { return std::string(row.param.name); });

TEST_P(IntInterpolation, RoundsTheScaledSpan) {
    const IntStepRow& row = GetParam();
    EXPECT_EQ(Interpolate(row.start, row.end, row.eased), row.expected);
}

TEST_F(ValueTween, IntLiteralEndWithAFloatGetterMakesAFloatTween) {
    float capacity = 100.0f;
    int everyUpdate = 0;
    int onDone = 0;
    // The getter's float return type decides the kind of tween, not the int literal 0.
    manager.To([&] { return capacity; }, [&](float v) { capacity = v; }, 0, 5.0f)
        .OnUpdate([&] { ++everyUpdate; })
        .OnComplete([&] { ++onDone; });
    Step(1);
    // 100 * (1 - 0.0396): a whole-number tween would have shown 96.
    EXPECT_NEAR(capacity, 96.04f, 1e-3f);
    Step(49);
    EXPECT_EQ(capacity, 0.0f);
    EXPECT_EQ(everyUpdate, 50);
    EXPECT_EQ(onDone, 1);
}

TEST_F(ValueTween, StartValueIsReadWhenTheDelayEndsNotAtCreation) {
    float value = 0.0f;
    int setterCalls = 0;
    int updates = 0;
    TweenHandle tween = manager.To([&] { return value; },
                                   [&](float v) {
                                       ++setterCalls;
                                       value = v;
                                   },
                                   10.0f, 1.0f);
    tween.SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });

    Step(3);
    EXPECT_EQ(setterCalls, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    value = 4.0f;
    Step(7);
    // Half a second after the delay: halfway from 4, where the value stood when the tween began.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    Step(4);
    EXPECT_FALSE(tween.IsComplete());
    Step(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
    // Of the 15 steps, the first four lie wholly inside the delay; the fifth ends it and already
    // counts as an update, which leaves 11.
    EXPECT_EQ(updates, 11);
}

TEST_F(ValueTween, ZeroDurationLandsOnTheEndAtTheFirstAdvanceEvenAnEmptyOne) {
    float value = 3.0f;
    int updates = 0;
    int completions = 0;
    TweenHandle tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.0f);
    tween.OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    EXPECT_EQ(value, 3.0f);
    // Creation alone leaves the value at 3; the first advance does the whole tween, setter,
    // OnUpdate and OnComplete, though no time passes.
    manager.Advance(0.0f, 0.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(ValueTween, UnscaledTweensFollowRealTimeOnly) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    manager.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaledTime(true);

    // A paused game: no game time, real time goes on.
    for (int i = 0; i < 5; ++i) manager.Advance(0.0f, 0.1f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    // The other way round: only game time passes, so the scaled tween gains 2 * 0.2 and the
    // unscaled one stands still.
    for (int i = 0; i < 2; ++i) manager.Advance(0.2f, 0.0f);
    EXPECT_NEAR(scaled, 0.4f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(ValueTween, RestartLoopsBeginAgainFromTheStartValue) {
    float value = 0.0f;
    TweenHandle tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    tween.SetEase(Ease::Linear).SetLoops(2);
    // The duration counts both loops: 2 * 1 s. After 1.5 s the second loop is halfway, at 5.
    EXPECT_EQ(tween.Duration(), 2.0f);
    Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    Step(5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(ValueTween, YoyoWithAnEvenCountEndsExactlyWhereItStarted) {
    float value = 0.3f;
    TweenHandle tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    tween.SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(15);
    // Halfway through the way back: 1 - 0.7 * 0.5 = 0.65.
    EXPECT_NEAR(value, 0.65f, 1e-4f);
    Step(5);
    EXPECT_EQ(value, 0.3f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(ValueTween, EndlessLoopsNeverCompleteUntilKilledWithCompletion) {
    float value = 0.0f;
    int completions = 0;
    TweenHandle tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    tween.SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Step(100);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    // Ten seconds are twenty loops of 0.5 s without an end. Killing with completion jumps to the
    // end value 1, wherever the yoyo stands, and calls OnComplete once.
    tween.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace ballpoint
