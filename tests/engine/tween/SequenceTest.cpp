/*
 * Drives sequences through a tween manager and checks when their callbacks fire, what their tweens
 * have written by then and what is left after a kill. One fixture plays a single five-second
 * timeline under many step patterns; the other builds small timelines, one for each rule of
 * placement. Both log events as strings in the order they happen, so a comparison covers order as
 * well as count. A Step is 0.1 s of time, and step counts in the tests translate directly to
 * places on the timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenStepper.h"

namespace ballpoint {
namespace {

// The result panel's sequence: call f; wait 1 s; fade the alpha to 1 over 1 s; wait 3 s; call g.
class ResultPanelSequence : public TweenStepper {
protected:
    void SetUp() override {
        // The fade is first made as an ordinary tween of the manager, then handed to the sequence
        // before any time passes. It gets no explicit ease, so the tests see the default one:
        // halfway through, alpha is 0.75, not 0.5.
        sequence = manager.NewSequence();
        fade = manager.To([this] { return alpha; }, [this](float v) { alpha = v; }, 1.0f, 1.0f);
        // Logging alpha shows that the end value is written before the completion callback runs.
        fade.OnComplete([this] { events.push_back("faded in at " + std::to_string(alpha)); });
        sequence.AppendCallback([this] { events.push_back("f"); })
            .AppendInterval(1.0f)
            .Append(fade)
            .AppendInterval(3.0f)
            .AppendCallback([this] { events.push_back("g"); })
            .OnComplete([this] { events.push_back("done"); });
    }

    // Steps one at a time, noting in which step each event happened.
    std::vector<std::string> StepNoting(int count) {
        std::vector<std::string> noted;
        for (int step = 1; step <= count; ++step) {
            // Cleared before each step so that an event is noted with the step that caused it.
            // Numbers start again at 1 in each call: "1:g" means the first step of that call, not
            // of the test.
            events.clear();
            Step();
            for (const std::string& event : events) noted.push_back(std::to_string(step) + ":" + event);
        }
        return noted;
    }

    float alpha = 0.0f;
    std::vector<std::string> events;
    SequenceHandle sequence;
    TweenHandle fade;
};

// The calls add up to 50 steps: 9 reach 0.9 s, 6 more 1.5 s, 4 more 1.9 s, 1 more the fade's end
// at 2.0 s, 29 more 4.9 s and the last one 5.0 s. Stopping one step short of each event shows that
// it comes neither early nor late.
TEST_F(ResultPanelSequence, FixedStepsFireCallbacksAtZeroAndFiveAndFadeFromOneToTwo) {
    EXPECT_EQ(sequence.Duration(), 5.0f);
    std::vector<std::string> noted = StepNoting(9);
    EXPECT_EQ(noted, std::vector<std::string>{"1:f"});
    EXPECT_EQ(alpha, 0.0f);

    // Something else moves the alpha before the fade begins: the fade starts from there.
    alpha = 0.2f;
    noted = StepNoting(6);
    EXPECT_TRUE(noted.empty());
    // At 1.5 s the fade is half done and eased to 0.75, so alpha is 0.2 + 0.8 * 0.75 = 0.8. A
    // start value read when the tween was created would give 0.75 instead.
    EXPECT_NEAR(alpha, 0.2f + 0.8f * 0.75f, 1e-4f);

    noted = StepNoting(4);
    EXPECT_TRUE(noted.empty());
    EXPECT_LT(alpha, 1.0f);
    noted = StepNoting(1);
    EXPECT_EQ(noted, std::vector<std::string>{"1:faded in at 1.000000"});
    EXPECT_EQ(alpha, 1.0f);

    noted = StepNoting(29);
    EXPECT_TRUE(noted.empty());
    EXPECT_TRUE(sequence.IsActive());
    noted = StepNoting(1);
    EXPECT_EQ(noted, (std::vector<std::string>{"1:g", "1:done"}));
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

// One step of 60 s must not skip or reorder anything it passes over. Elapsed stops at the
// duration, 5 s, and the surplus is dropped.
TEST_F(ResultPanelSequence, OneHugeStepPlaysEverythingInOrder) {
    manager.Advance(60.0f, 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"f", "faded in at 1.000000", "g", "done"}));
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_EQ(sequence.Elapsed(), 5.0f);
}

TEST_F(ResultPanelSequence, AStepEndingInsideTheFadeLeavesItHalfway) {
    // The step crosses the 1 s wait and its remaining 0.5 s goes into the fade, rather than being
    // lost until the next advance.
    manager.Advance(1.5f, 1.5f);
    EXPECT_EQ(events, std::vector<std::string>{"f"});
    EXPECT_NEAR(alpha, 0.75f, 1e-5f);
    manager.Advance(3.5f, 3.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"f", "faded in at 1.000000", "g", "done"}));
}

// Killed at 1.5 s, halfway through the fade. The nested tween dies with its sequence, alpha stays
// where it was, and neither handle counts as complete.
TEST_F(ResultPanelSequence, KillStopsTheFadeAndEveryLaterCallback) {
    Step(15);
    sequence.Kill();
    Step(50);
    EXPECT_EQ(events, std::vector<std::string>{"f"});
    EXPECT_NEAR(alpha, 0.75f, 1e-4f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(fade.IsComplete());
    EXPECT_FALSE(sequence.IsComplete());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(ResultPanelSequence, KillWithCompletionPlaysWhatIsLeftAtOnce) {
    Step(5);
    // At 0.5 s "f" has already fired, so completing plays the rest of the timeline without firing
    // it a second time.
    sequence.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"f", "faded in at 1.000000", "g", "done"}));
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(ResultPanelSequence, DeadTargetKillsTheSequenceAndItsTweensSilently) {
    bool panelAlive = true;
    // The target check belongs to the sequence alone, yet it also ends the fade inside it. No
    // completion callback runs for either of them.
    sequence.SetTarget([&] { return panelAlive; });
    Step(15);
    panelAlive = false;
    Step(50);
    EXPECT_EQ(events, std::vector<std::string>{"f"});
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(sequence.IsComplete());
}

// The killed fade keeps its place on the timeline: "g" still comes at 5 s, after 15 + 35 steps,
// and is not pulled forward.
TEST_F(ResultPanelSequence, KillingTheNestedTweenLetsTheSequenceCarryOn) {
    Step(15);
    fade.Kill();
    Step(35);
    EXPECT_EQ(events, (std::vector<std::string>{"f", "g", "done"}));
    EXPECT_NEAR(alpha, 0.75f, 1e-4f);
}

TEST_F(ResultPanelSequence, UnscaledSequencePlaysWhileGameTimeStands) {
    sequence.SetUnscaledTime(true);
    // Advance takes scaled time first and unscaled time second. With the first at zero, 50 times
    // 0.1 s of unscaled time plays the full 5 s.
    for (int i = 0; i < 50; ++i) manager.Advance(0.0f, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"f", "faded in at 1.000000", "g", "done"}));
}

class SequenceTiming : public TweenStepper {
protected:
    // A linear 0 -> 1 tween over its own float, logging when it completes.
    TweenHandle Track(float& value, float duration, const std::string& name) {
        // The float is captured by reference and must outlive the tween; the name is captured by
        // copy, since the argument may be a temporary.
        return manager.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { events.push_back(name); });
    }

    std::vector<std::string> events;
};

// After 0.5 s the tween is active but waits for its place at 1 s. If the manager still advanced it
// as well, value would already be 0.5.
TEST_F(SequenceTiming, AppendedTweenNoLongerRunsOnItsOwn) {
    float value = 0.0f;
    TweenHandle tween = Track(value, 1.0f, "tween");
    manager.NewSequence().AppendInterval(1.0f).Append(tween);
    Step(5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsActive());
    Step(10);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(SequenceTiming, JoinPlaysWithThePreviousElementAndAppendWaitsForTheLongest) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // a runs from 0 to 1 s, b from 0 to 0.5 s and c from 1 to 2 s. At 0.3 s that makes a 0.3 and b
    // 0.3 / 0.5 = 0.6; at 1.5 s c is at 0.5. The next append follows the longer a, not the b that
    // was joined last.
    const SequenceHandle sequence =
        manager.NewSequence().Append(Track(a, 1.0f, "a")).Join(Track(b, 0.5f, "b")).Append(Track(c, 1.0f, "c"));
    EXPECT_EQ(sequence.Duration(), 2.0f);
    Step(3);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_NEAR(b, 0.6f, 1e-5f);
    EXPECT_EQ(c, 0.0f);
    Step(12);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "a"}));
    EXPECT_NEAR(c, 0.5f, 1e-5f);
}

TEST_F(SequenceTiming, InsertPlacesATweenAtItsTimeAndStretchesTheTimeline) {
    float early = 0.0f, late = 0.0f;
    const SequenceHandle sequence = manager.NewSequence()
                                        .Append(Track(early, 1.0f, "early"))
                                        .Insert(2.5f, Track(late, 1.0f, "late"))
                                        .InsertCallback(3.0f, [&] { events.push_back("at 3"); });
    // The late tween ends at 2.5 + 1.0 = 3.5 s, which becomes the duration; the callback at 3 s
    // lies within that and adds nothing. The gap from 1 to 2.5 s simply passes.
    EXPECT_EQ(sequence.Duration(), 3.5f);
    Step(24);
    EXPECT_EQ(late, 0.0f);
    Step(6);
    EXPECT_NEAR(late, 0.5f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "at 3"}));
    Step(5);
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(SequenceTiming, OneBigStepKeepsTimeOrderAcrossOverlappingElements) {
    float value = 0.0f;
    // Starts at a value the tween cannot produce, so a callback that did not run is told apart
    // from one that saw 0.
    float valueAtHalf = -1.0f;
    manager.NewSequence()
        .Append(Track(value, 1.0f, "tween done"))
        .InsertCallback(0.5f, [&] {
            events.push_back("half");
            valueAtHalf = value;
        })
        .AppendCallback([&] { events.push_back("end"); });
    // The tween's completion and the appended callback both fall at 1 s; the tween, added first,
    // is reported first.
    manager.Advance(5.0f, 5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"half", "tween done", "end"}));
    // The tween had been brought to the callback's time before the callback ran.
    EXPECT_FLOAT_EQ(valueAtHalf, 0.5f);
}

TEST_F(SequenceTiming, NestedDelayTakesRoomOnTheTimeline) {
    float value = 0.0f;
    const SequenceHandle sequence =
        manager.NewSequence().Append(Track(value, 1.0f, "tween").SetDelay(0.5f)).AppendCallback([&] {
            events.push_back("after");
        });
    // 0.5 s of delay plus 1 s of play. After 10 steps the tween has therefore run for 0.5 s and
    // stands at half.
    EXPECT_EQ(sequence.Duration(), 1.5f);
    Step(10);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"tween", "after"}));
}

// With no elements the duration is zero, yet completion waits for an advance, which leaves the
// caller time to add elements after creating the sequence.
TEST_F(SequenceTiming, EmptySequenceCompletesAtItsFirstAdvance) {
    int completions = 0;
    const SequenceHandle sequence = manager.NewSequence().OnComplete([&] { ++completions; });
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(SequenceTiming, SequenceBuiltInACallbackStartsOnTheNextAdvance) {
    // Declared outside the callback so that the handle can be checked afterwards. A sequence
    // started in the same advance would log "later" in the first step.
    SequenceHandle later;
    manager.NewSequence().AppendCallback([&] {
        later = manager.NewSequence().AppendCallback([&] { events.push_back("later"); });
    });
    Step(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(later.IsActive());
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"later"});
}

// When "first" runs, the timeline is at its end, but new elements added from inside the callback
// keep the sequence going. The wait counts from 0 s, so "second" comes at 0.5 s, the fifth step.
TEST_F(SequenceTiming, ACallbackMayExtendItsOwnSequence) {
    SequenceHandle sequence = manager.NewSequence();
    sequence.AppendCallback([&] {
        events.push_back("first");
        sequence.AppendInterval(0.5f).AppendCallback([&] { events.push_back("second"); });
    });
    Step(4);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SequenceTiming, FinishedOrTakenTweensAreRefusedWithAWarning) {
    float value = 0.0f;
    // A duration of zero finishes in the first step, which gives a finished tween to offer below.
    const TweenHandle finished = Track(value, 0.0f, "finished");
    Step(1);
    const TweenHandle taken = Track(value, 1.0f, "taken");
    manager.NewSequence().Append(taken);

    // Capturing starts after the valid Append, so the counts cover the two refused tweens alone.
    // Refused tweens take no room, hence the duration of 0.
    const LogCapture log;
    const SequenceHandle sequence = manager.NewSequence().Append(finished).Append(taken);
    EXPECT_EQ(log.Count("Sequence: a tween that has finished or been killed cannot be added; it is ignored"), 1);
    EXPECT_EQ(log.Count("Sequence: the tween already plays in a sequence; it is ignored"), 1);
    EXPECT_EQ(sequence.Duration(), 0.0f);
}

}  // namespace
}  // namespace ballpoint
