/*
 * Checks how tweens end: by running out, by a kill with or without completion, by a dead target or
 * with their manager. A counting tween records setter, update and completion calls, so the tests
 * can tell a silent end from a completed one and spot a call too many. The second half makes such
 * changes from inside callbacks, while the manager is still going through its tweens. Tweens
 * advance in order of creation there, and several expected counts depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenStepper.h"

namespace ballpoint {
namespace {

// A float tween over a plain value that counts its callbacks.
struct Tracked {
    float value = 0.0f;
    int setterCalls = 0;
    int updates = 0;
    int completions = 0;
    TweenHandle handle;

    // The callbacks capture this, so the object must stay at its address and outlive the tween's
    // last callback; a copy or move would leave them pointing at the old object.
    Tracked(TweenManager& manager, float endValue, float duration) {
        handle = manager.To(std::function<float()>([this] { return value; }),
                            std::function<void(float)>([this](float v) {
                                ++setterCalls;
                                value = v;
                            }),
                            endValue, duration);
        handle.OnUpdate([this] { ++updates; }).OnComplete([this] { ++completions; });
    }
};

class TweenLifetime : public TweenStepper {};

TEST_F(TweenLifetime, KillWithoutCompletionLeavesTheValueAndFiresNothing) {
    Tracked tween(manager, 1.0f, 1.0f);
    Step(5);
    // Taken after five steps, so the later comparison shows that neither the kill nor the ten
    // steps after it wrote anything.
    const float midway = tween.value;
    tween.handle.Kill();
    Step(10);
    EXPECT_EQ(tween.value, midway);
    EXPECT_EQ(tween.updates, 5);
    EXPECT_EQ(tween.completions, 0);
    EXPECT_FALSE(tween.handle.IsActive());
    EXPECT_FALSE(tween.handle.IsComplete());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, KillWithCompletionJumpsToTheEndAtOnce) {
    Tracked tween(manager, 1.0f, 1.0f);
    Step(3);
    tween.handle.Kill(true);
    EXPECT_EQ(tween.value, 1.0f);
    // Three steps gave three updates, and the completing kill gives one more as it writes the end
    // value.
    EXPECT_EQ(tween.updates, 4);
    EXPECT_EQ(tween.completions, 1);
    EXPECT_TRUE(tween.handle.IsComplete());
    EXPECT_EQ(tween.handle.Elapsed(), 1.0f);
    // A second completing kill finds the tween already ended and must not fire the callback again.
    tween.handle.Kill(true);
    Step(10);
    EXPECT_EQ(tween.completions, 1);
}

TEST_F(TweenLifetime, KillWithCompletionBeforeTheFirstAdvanceStillReadsTheStart) {
    int getterCalls = 0;
    float value = 0.5f;
    TweenHandle handle = manager.To(
        [&] {
            ++getterCalls;
            return value;
        },
        [&](float v) { value = v; }, 2.0f, 1.0f);
    // The kill comes while the whole delay is still ahead, yet the getter is read once before the
    // jump to 2.0f, as in a normal start.
    handle.SetDelay(3.0f).Kill(true);
    EXPECT_EQ(getterCalls, 1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(handle.IsComplete());
}

TEST_F(TweenLifetime, HandleOfAFinishedTweenIsInertButKeepsItsLastState) {
    Tracked tween(manager, 1.0f, 0.5f);
    Step(10);
    ASSERT_TRUE(tween.handle.IsComplete());
    int lateCalls = 0;
    // Setters on a finished tween are accepted but do nothing: the callbacks are not kept, and the
    // delay and loops leave Duration at 0.5.
    tween.handle.OnComplete([&] { ++lateCalls; }).OnUpdate([&] { ++lateCalls; }).SetDelay(1.0f).SetLoops(3);
    tween.handle.Kill(true);
    Step(10);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_FALSE(tween.handle.IsActive());
    EXPECT_TRUE(tween.handle.IsComplete());
    EXPECT_EQ(tween.handle.Elapsed(), 0.5f);
    EXPECT_EQ(tween.handle.Duration(), 0.5f);
    // Copies made after the end share its state.
    const TweenHandle copy = tween.handle;
    EXPECT_TRUE(copy.IsComplete());
}

// A handle not tied to a tween can be used without a check: setters and Kill do nothing, even with
// completion asked for, and the queries give false or zero.
TEST_F(TweenLifetime, DefaultHandleRefersToNothing) {
    const TweenHandle handle;
    handle.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    handle.Kill(true);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(handle.IsComplete());
    EXPECT_EQ(handle.Elapsed(), 0.0f);
    EXPECT_EQ(handle.Duration(), 0.0f);
}

TEST(TweenHandleLifetime, HandleOutlivingItsManagerIsInert) {
    TweenHandle handle;
    float value = 0.0f;
    {
        // A local manager instead of the fixture's, because it has to be destroyed while the
        // handle lives on.
        TweenManager manager;
        handle = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        manager.Advance(0.1f, 0.1f);
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(handle.IsComplete());
    handle.Kill(true);
    // The completing kill after the manager's end writes nothing; value stays where the single
    // step of 0.1 s left it.
    EXPECT_LT(value, 1.0f);
}

TEST_F(TweenLifetime, DeadTargetKillsTheTweenWithoutCompletion) {
    bool alive = true;
    Tracked tween(manager, 1.0f, 1.0f);
    tween.handle.SetTarget([&] { return alive; });
    Step(3);
    alive = false;
    Step(1);
    // The target is asked before the value is written: the fourth step finds it dead, so the
    // setter count stays at 3.
    EXPECT_EQ(tween.setterCalls, 3);
    EXPECT_EQ(tween.completions, 0);
    EXPECT_FALSE(tween.handle.IsActive());
    EXPECT_FALSE(tween.handle.IsComplete());
}

TEST_F(TweenLifetime, TargetDeadBeforeTheFirstAdvanceNeverTouchesTheValue) {
    // With a duration of zero a living tween would finish in this one step, so zero calls show
    // that the target check comes first.
    Tracked tween(manager, 1.0f, 0.0f);
    tween.handle.SetTarget([] { return false; });
    Step(1);
    EXPECT_EQ(tween.setterCalls, 0);
    EXPECT_EQ(tween.completions, 0);
}

TEST_F(TweenLifetime, ActiveCountFollowsLivingTweensAndKillAllEndsThemSilently) {
    Tracked a(manager, 1.0f, 1.0f);
    Tracked b(manager, 1.0f, 0.15f);
    Tracked c(manager, 1.0f, 5.0f);
    EXPECT_EQ(manager.ActiveCount(), 3u);
    Step(2);
    EXPECT_EQ(manager.ActiveCount(), 2u);
    manager.KillAll();
    EXPECT_EQ(manager.ActiveCount(), 0u);
    Step(20);
    // b lasts 0.15 s and ends in the second step. It is the one completion; KillAll ends a and c
    // without theirs.
    EXPECT_EQ(a.completions + b.completions + c.completions, 1);
    EXPECT_FALSE(c.handle.IsActive());
}

// Callbacks that change the manager while it advances.
class TweenCallbacks : public TweenStepper {};

TEST_F(TweenCallbacks, KillingALaterTweenFromAnUpdateStopsItInTheSameAdvance) {
    Tracked first(manager, 1.0f, 1.0f);
    Tracked second(manager, 1.0f, 1.0f);
    Step(2);
    // Added after two normal steps. In the third, first is advanced before second and kills it, so
    // second keeps its 2 setter calls although its turn was still to come.
    first.handle.OnUpdate([&] { second.handle.Kill(); });
    Step(1);
    EXPECT_EQ(second.setterCalls, 2);
    EXPECT_FALSE(second.handle.IsActive());
    EXPECT_EQ(second.completions, 0);
}

// The reverse case: first has already had its turn in step one when second's update kills both, so
// each has one setter call and the later steps add none.
TEST_F(TweenCallbacks, KillingAnEarlierTweenOrItselfIsSafe) {
    Tracked first(manager, 1.0f, 1.0f);
    Tracked second(manager, 1.0f, 1.0f);
    second.handle.OnUpdate([&] {
        first.handle.Kill();
        second.handle.Kill();
    });
    Step(3);
    EXPECT_EQ(first.setterCalls, 1);
    EXPECT_EQ(second.setterCalls, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenCallbacks, CompletingItselfFromItsOwnUpdateCompletesOnce) {
    Tracked tween(manager, 1.0f, 1.0f);
    // The completing kill runs while the tween is in the middle of its own advance. The value
    // still reaches the end and completion fires once, not once for the kill and again for the
    // step.
    tween.handle.OnUpdate([&] { tween.handle.Kill(true); });
    Step(1);
    EXPECT_EQ(tween.value, 1.0f);
    EXPECT_EQ(tween.completions, 1);
}

TEST_F(TweenCallbacks, KillAllFromACallbackEndsEverythingSafely) {
    Tracked first(manager, 1.0f, 1.0f);
    Tracked second(manager, 1.0f, 1.0f);
    // first is updated before second, so KillAll takes effect before second is ever written, and
    // the second step finds nothing to advance.
    first.handle.OnUpdate([&] { manager.KillAll(); });
    Step(2);
    EXPECT_EQ(second.setterCalls, 0);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    EXPECT_EQ(first.completions + second.completions, 0);
}

TEST_F(TweenCallbacks, TweenCreatedInACallbackStartsOnTheNextAdvance) {
    // Optional so that the callback can build it in place with emplace; its callbacks hold its
    // address, so it could not be moved in.
    std::optional<Tracked> followUp;
    Tracked tween(manager, 1.0f, 0.1f);
    tween.handle.OnComplete([&] { followUp.emplace(manager, 1.0f, 1.0f); });
    Step(1);
    ASSERT_TRUE(followUp.has_value());
    // The new tween is active at once but is not advanced by the pass that created it, so it does
    // not receive time from before it existed.
    EXPECT_EQ(followUp->setterCalls, 0);
    EXPECT_TRUE(followUp->handle.IsActive());
    Step(1);
    EXPECT_EQ(followUp->setterCalls, 1);
}

TEST_F(TweenCallbacks, AnUpdateMayReplaceItself) {
    Tracked tween(manager, 1.0f, 1.0f);
    int replaced = 0;
    // The first step runs the outer callback, which replaces itself while it is still executing.
    // The replacement runs in steps two and three, hence 2.
    tween.handle.OnUpdate([&] { tween.handle.OnUpdate([&] { ++replaced; }); });
    Step(3);
    EXPECT_EQ(replaced, 2);
}

TEST_F(TweenCallbacks, AdvanceFromACallbackIsIgnored) {
    Tracked inner(manager, 1.0f, 1.0f);
    Tracked outer(manager, 1.0f, 1.0f);
    outer.handle.OnUpdate([&] { manager.Advance(0.5f, 0.5f); });
    const LogCapture log;
    Step(1);
    EXPECT_EQ(log.Count("TweenManager: Advance was called from a tween callback; the nested call is ignored"), 1);
    EXPECT_EQ(inner.setterCalls, 1);
    // Had the nested call been carried out, inner would have gained another 0.5 s and a second
    // setter call.
    EXPECT_NEAR(inner.handle.Elapsed(), 0.1f, 1e-6f);
}

TEST_F(TweenCallbacks, CapturedStateDestroyedWithATweenMayCreateTweens) {
    // A capture whose destructor tweens, as a component's teardown might.
    struct TweensWhenDestroyed {
        TweenManager* manager;
        ~TweensWhenDestroyed() {
            manager->To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
        }
    };
    auto capture = std::make_shared<TweensWhenDestroyed>(&manager);
    manager.To([capture] { return 0.0f; }, [](float) {}, 1.0f, 0.0f);
    // Drops the test's own reference, so the tween's getter holds the last one and the destructor
    // runs when the manager lets go of the finished tween.
    capture.reset();
    Step(1);
    // The zero-length tween is gone, and the one counted was created by the destructor during the
    // manager's own clean-up.
    EXPECT_EQ(manager.ActiveCount(), 1u);
}

}  // namespace
}  // namespace ballpoint
