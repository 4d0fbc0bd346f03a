/*
 * Checks when routines resume within a frame, how they nest and what ends them. Waiter offers one
 * routine per kind of wait and notes each step as "label@frame", along with markers from its own
 * frame hooks, so a test can compare both the frame and the position inside it. Routines are
 * started between steps and run at once up to their first wait. The remaining tests stop them in
 * different ways and check that nothing resumes afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

// Records the frame in which each step of its routines runs.
class Waiter : public Component {
public:
    std::vector<std::string> steps;

    // The label is taken by value so that it lives in the coroutine's own frame; a reference to
    // the caller's temporary would dangle by the time the wait ends.
    Routine WaitThen(float seconds, std::string label) {
        co_await WaitSeconds{seconds};
        Note(label);
    }
    Routine WaitRealThen(float seconds, std::string label) {
        co_await WaitRealSeconds{seconds};
        Note(label);
    }
    Routine FrameByFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            Note("frame");
            co_await NextFrame{};
        }
        Note("done");
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        Note("end");
    }
    // Holds a reference to the flag across frames, so the caller's variable must outlive the wait.
    Routine Until(bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
        Note("until");
    }
    Routine Outer() {
        Note("outer-start");
        // Inner starts at once, in the same frame, and Outer goes on in the frame in which Inner
        // ends.
        co_await Inner();
        Note("outer-end");
    }
    Routine Inner() {
        Note("inner-start");
        co_await WaitSeconds{0.2f};
        Note("inner-end");
    }
    // Takes a pointer because the handle is only assigned after StartRoutine returns. The first
    // wait puts off reading it until then.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame{};
        // Stopping from inside does not cut the body short: it runs on to the next wait and is
        // never resumed from there.
        StopRoutine(*self);
        Note("after-stop");
        co_await NextFrame{};
        Note("never");
    }

    void Note(const std::string& label) { steps.push_back(label + "@" + std::to_string(Time::FrameCount())); }

protected:
    // These markers show whether a routine resumed before or after the frame hooks.
    void OnEveryFrame() override { steps.push_back("every@" + std::to_string(Time::FrameCount())); }
    void OnAfterEveryFrame() override { steps.push_back("after@" + std::to_string(Time::FrameCount())); }
};

std::vector<std::string> WaiterSteps(const Waiter& waiter, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& step : waiter.steps) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        if (step.rfind(prefix, 0) == 0) found.push_back(step);
    }
    return found;
}

class RoutineTest : public ::testing::Test {
protected:
    Waiter& MakeWaiter() { return world.SpawnWith<Waiter>("waiter"); }
    std::vector<std::string> Labels(const Waiter& waiter, const std::string& prefix) {
        return WaiterSteps(waiter, prefix);
    }
    TestWorld world;  // 0.1 s frames
};

TEST(RoutineTimingTest, SecondsResumeInTheFirstFrameAtOrAfterTheTime) {
    struct Case {
        float seconds;
        int startFrame;
        const char* expected;
    };
    // Frames last 0.1 s. A wait of 0.25 s begun at frame 2 is due at 0.45 s, so it resumes in
    // frame 5, at 0.5 s. A wait of zero still takes until the next frame.
    const Case cases[] = {
        {1.0f, 0, "wait@10"}, {1.0f, 3, "wait@13"}, {0.25f, 2, "wait@5"}, {0.0f, 4, "wait@5"},
    };
    for (const Case& c : cases) {
        TestWorld local;
        Waiter& waiter = local.SpawnWith<Waiter>("waiter");
        local.Step(c.startFrame);
        waiter.StartRoutine(waiter.WaitThen(c.seconds, "wait"));
        local.Step(15);
        EXPECT_THAT(WaiterSteps(waiter, "wait"), ElementsAre(c.expected)) << c.seconds << " s from frame " << c.startFrame;
    }
}

TEST_F(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame) {
    Waiter& waiter = MakeWaiter();
    world.Step();
    // Drops the markers of frame 1, so that the list starts with the routines.
    waiter.steps.clear();
    waiter.StartRoutine(waiter.FrameByFrame(2));
    waiter.StartRoutine(waiter.AtEndOfFrame());
    world.Step(2);
    // NextFrame resumes between the every-frame and after-every-frame hooks, and EndOfFrame after
    // both.
    EXPECT_THAT(waiter.steps, ElementsAre("frame@1", "every@2", "frame@2", "after@2", "end@2", "every@3", "done@3",
                                          "after@3"));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Waiter& waiter = MakeWaiter();
    // At half speed each 0.1 s frame adds 0.05 s of game time, so one game second takes 20 frames
    // and one real second 10.
    Time::SetTimeScale(0.5f);
    waiter.StartRoutine(waiter.WaitThen(1.0f, "game"));
    waiter.StartRoutine(waiter.WaitRealThen(1.0f, "real"));
    world.Step(25);
    EXPECT_THAT(Labels(waiter, "real"), ElementsAre("real@10"));
    EXPECT_THAT(Labels(waiter, "game"), ElementsAre("game@20"));
}

TEST_F(RoutineTest, ConditionIsCheckedFromTheNextFrameOn) {
    Waiter& waiter = MakeWaiter();
    // Already true at the start, yet the routine does not pass its wait before a frame has run.
    bool flag = true;
    waiter.StartRoutine(waiter.Until(flag));
    EXPECT_TRUE(Labels(waiter, "until").empty());
    world.Step();
    EXPECT_THAT(Labels(waiter, "until"), ElementsAre("until@1"));

    flag = false;
    waiter.StartRoutine(waiter.Until(flag));
    // Frames 2 to 4 see the flag false; it is set between frames, so the check in frame 5 is the
    // first to succeed.
    world.Step(3);
    flag = true;
    world.Step();
    EXPECT_THAT(Labels(waiter, "until"), ElementsAre("until@1", "until@5"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    Waiter& waiter = MakeWaiter();
    waiter.StartRoutine(waiter.Outer());
    world.Step(3);
    EXPECT_THAT(Labels(waiter, "o"), ElementsAre("outer-start@0", "outer-end@2"));
    EXPECT_THAT(Labels(waiter, "i"), ElementsAre("inner-start@0", "inner-end@2"));
}

TEST(RoutineStopTest, StoppedRoutinesNeverResume) {
    struct Case {
        const char* name;
        std::function<void(Waiter&, RoutineHandle&)> stop;
    };
    const Case cases[] = {
        {"stop by handle", [](Waiter& w, RoutineHandle& h) { w.StopRoutine(h); }},
        {"stop all", [](Waiter& w, RoutineHandle&) { w.StopAllRoutines(); }},
        {"deactivate", [](Waiter& w, RoutineHandle&) { w.Owner().SetActive(false); }},
        {"destroy object", [](Waiter& w, RoutineHandle&) { Destroy(w.Owner()); }},
        {"destroy component", [](Waiter& w, RoutineHandle&) { Destroy(w); }},
    };
    for (const Case& c : cases) {
        TestWorld local;
        Waiter& waiter = local.SpawnWith<Waiter>("waiter");
        // Two of the cases destroy the waiter, after which the plain reference must not be used.
        Ref<Waiter> ref = waiter;
        RoutineHandle handle = waiter.StartRoutine(waiter.WaitThen(0.5f, "wait"));
        EXPECT_TRUE(handle.IsRunning());
        // Two frames are 0.2 s of the 0.5 s wait, so the routine is still waiting when it is
        // stopped.
        local.Step(2);
        c.stop(waiter, handle);
        // Destroy is carried out at the end of a frame, so those cases need this step before the
        // checks.
        local.Step();
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        EXPECT_EQ(local.GetEngine().Routines().RunningCount(), 0u) << c.name;
        if (Waiter* survivor = ref.Get()) {
            // Switching the object back on must not revive the routine; ten more frames go well
            // past the time it was waiting for.
            survivor->Owner().SetActive(true);
            local.Step(10);
            EXPECT_TRUE(WaiterSteps(*survivor, "wait").empty()) << c.name;
        }
    }
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    Waiter& waiter = MakeWaiter();
    // Declared before the routine is made, so that its address is valid to pass in.
    RoutineHandle handle;
    handle = waiter.StartRoutine(waiter.StopsItself(&handle));
    world.Step(3);
    EXPECT_THAT(Labels(waiter, "after-stop"), ElementsAre("after-stop@1"));
    EXPECT_TRUE(Labels(waiter, "never").empty());
    EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    Waiter& waiter = MakeWaiter();
    waiter.Owner().SetActive(false);
    RoutineHandle handle = waiter.StartRoutine(waiter.FrameByFrame(1));
    EXPECT_FALSE(handle);
    // FrameByFrame notes "frame" before its first wait, so an empty list shows that the body never
    // began.
    EXPECT_TRUE(waiter.steps.empty());
    EXPECT_TRUE(world.Log().Contains("Routine not started: scene object 'waiter' is inactive."));
}

}  // namespace
}  // namespace ballpoint
