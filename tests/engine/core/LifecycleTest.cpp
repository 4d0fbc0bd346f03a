/*
 * Checks when, and in which order, components receive their hooks as objects are created, switched
 * on and off, stepped, destroyed and told to quit. Recorders append "label.Hook" entries to one
 * shared journal, so it shows the order between objects as well as within one. A test acts on
 * objects, steps the world and compares the drained journal with the exact sequence expected. Two
 * tests stand apart from the fixture with a world of their own: one follows references to recycled
 * slots, the other an object destroyed while it is being created.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
protected:
    // On an active object the Created and Enabled entries are already in the journal when this
    // returns; on an inactive one they wait for activation.
    HookRecorder& Recorder(SceneObject& object, const std::string& label) {
        return object.AddComponent<HookRecorder>(journal, label);
    }
    // Empties the journal as it reads it, so each expectation covers just what happened since the
    // previous call. The vector object itself stays in place for the recorders to go on writing
    // to.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // outlives the world, whose shutdown still reports hooks
    TestWorld world;
};

TEST_F(LifecycleTest, ActiveObjectRunsCreationAtOnceAndFrameHooksInFrameOrder) {
    Recorder(world.Spawn(), "a");
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Created", "a.Enabled"));
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.FirstActive", "a.PhysicsStep", "a.EveryFrame", "a.AfterEveryFrame"));
    // FirstActive belongs to the first frame alone, so the second frame repeats the other three
    // hooks without it.
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.PhysicsStep", "a.EveryFrame", "a.AfterEveryFrame"));
}

TEST_F(LifecycleTest, InactiveChildrenWaitUntilTheirParentIsActivated) {
    SceneObject& parent = world.Spawn("parent");
    parent.SetActive(false);
    SceneObject& child = world.Spawn("child", &parent.GetTransform());
    Recorder(parent, "parent");
    Recorder(child, "child");
    world.Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf is the child's own switch and stays on; ActiveInHierarchy also needs the parent
    // to be on.
    EXPECT_TRUE(child.ActiveSelf());

    // The first activation creates and enables the parent before it moves on to the child. Later
    // switches report Enabled or Disabled only, since Created runs once in a component's life.
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.Created", "parent.Enabled", "child.Created", "child.Enabled"));
    parent.SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.Disabled", "child.Disabled"));
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.Enabled", "child.Enabled"));
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotEnabledUntilSwitchedOn) {
    SceneObject& object = world.Spawn();
    // Switched off first so that the recorder can be disabled before its creation hook runs. On an
    // active object, adding it would report Created and Enabled at once.
    object.SetActive(false);
    HookRecorder& recorder = Recorder(object, "a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Created"));
    world.Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    recorder.SetEnabled(true);
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Enabled", "a.FirstActive", "a.PhysicsStep", "a.EveryFrame", "a.AfterEveryFrame"));
    // Switching a component reports at once, with no step needed in between.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Disabled", "a.Enabled"));
}

TEST_F(LifecycleTest, AComponentAddedDuringAFrameGetsFirstActiveBeforeItsFirstFrame) {
    SceneObject& host = world.Spawn("host");
    HookRecorder& spawner = Recorder(host, "host");
    world.Step();
    // The action runs a single time: the second step below spawns no further object.
    spawner.OnHook("EveryFrame", [&] { Recorder(world.Spawn(), "late"); });
    TakeJournal();
    world.Step();
    // The running order has begun without it; the after-every-frame pass has not.
    EXPECT_THAT(TakeJournal(), ElementsAre("host.PhysicsStep", "host.EveryFrame", "late.Created", "late.Enabled",
                                           "host.AfterEveryFrame", "late.FirstActive", "late.AfterEveryFrame"));
    // From its second frame on the newcomer takes part fully. Each hook runs for all components
    // before the next hook begins, which is why host and late alternate.
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("host.PhysicsStep", "late.PhysicsStep", "host.EveryFrame", "late.EveryFrame",
                                           "host.AfterEveryFrame", "late.AfterEveryFrame"));
}

TEST_F(LifecycleTest, DestroyIsCarriedOutAtTheEndOfTheFrame) {
    SceneObject& object = world.Spawn();
    HookRecorder& recorder = Recorder(object, "a");
    SceneObject& child = world.Spawn("child", &object.GetTransform());
    Recorder(child, "child");
    world.Step();
    TakeJournal();

    Ref<SceneObject> objectRef = object;
    Ref<HookRecorder> recorderRef = recorder;
    Ref<SceneObject> childRef = child;
    // Destroy during a frame is only a request. The object and its child still get the rest of
    // that frame's hooks; then both are disabled, and only after that are both destroyed.
    recorder.OnHook("EveryFrame", [&] { Destroy(object); });
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.PhysicsStep", "child.PhysicsStep", "a.EveryFrame", "child.EveryFrame",
                                           "a.AfterEveryFrame", "child.AfterEveryFrame", "a.Disabled",
                                           "child.Disabled", "a.Destroyed", "child.Destroyed"));
    // One request empties the references to the object, its component and its child alike.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(childRef);
    world.Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyImmediateDuringAFrameStopsTheVictimsLaterHooksThatFrame) {
    HookRecorder& killer = Recorder(world.Spawn("killer"), "killer");
    SceneObject& victim = world.Spawn("victim");
    Recorder(victim, "victim");
    world.Step();
    TakeJournal();
    // Taken before the kill, because the plain reference to the victim must not be used once the
    // object is gone. This one can still be asked, and reads empty as soon as DestroyImmediate
    // returns.
    Ref<SceneObject> victimRef = victim;
    killer.OnHook("EveryFrame", [&] {
        DestroyImmediate(victim);
        EXPECT_FALSE(victimRef);
    });
    world.Step();
    // The victim had its physics step before the killer acted. Its EveryFrame and AfterEveryFrame
    // are missing, although it was live when the frame began.
    EXPECT_THAT(TakeJournal(), ElementsAre("killer.PhysicsStep", "victim.PhysicsStep", "killer.EveryFrame",
                                           "victim.Disabled", "victim.Destroyed", "killer.AfterEveryFrame"));
}

TEST_F(LifecycleTest, AComponentMayDestroyItsOwnObjectFromAHook) {
    SceneObject& object = world.Spawn();
    HookRecorder& recorder = Recorder(object, "a");
    // The object goes away while its own component's hook is still running. The engine has to cope
    // on return and must not call AfterEveryFrame on it.
    recorder.OnHook("EveryFrame", [&] { DestroyImmediate(object); });
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Created", "a.Enabled", "a.FirstActive", "a.PhysicsStep", "a.EveryFrame",
                                           "a.Disabled", "a.Destroyed"));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& object = world.Spawn();
    HookRecorder& first = Recorder(object, "first");
    Recorder(object, "second");
    world.Step();
    TakeJournal();
    Destroy(first);
    // The component is still counted until the frame ends: 2 here, 1 after the step.
    EXPECT_EQ(object.GetComponents<HookRecorder>().size(), 2u);
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("first.PhysicsStep", "second.PhysicsStep", "first.EveryFrame",
                                           "second.EveryFrame", "first.AfterEveryFrame", "second.AfterEveryFrame",
                                           "first.Disabled", "first.Destroyed"));
    EXPECT_EQ(object.GetComponents<HookRecorder>().size(), 1u);
    EXPECT_TRUE(object.IsAlive());
}

TEST_F(LifecycleTest, TheTransformCannotBeDestroyedAlone) {
    SceneObject& object = world.Spawn();
    // The request is refused with a logged message instead of being carried out at the end of the
    // frame.
    Destroy(object.GetTransform());
    world.Step();
    EXPECT_TRUE(object.GetTransform().IsAlive());
    EXPECT_TRUE(world.Log().Contains("The transform of 'Object' cannot be destroyed on its own."));
}

class Quiet : public Component {};
class Busy : public Component {
public:
    int frames = 0;

protected:
    void OnEveryFrame() override { ++frames; }
};
// Overrides nothing itself; the hook it inherits from Busy must still get it called.
class BusyChild : public Busy {};

TEST_F(LifecycleTest, OnlyComponentsThatOverrideAHookAreCalledForIt) {
    for (int i = 0; i < 50; ++i) world.Spawn().AddComponent<Quiet>();
    Busy& busy = world.Spawn().AddComponent<Busy>();
    BusyChild& inherited = world.Spawn().AddComponent<BusyChild>();
    world.Step(3);
    EXPECT_EQ(busy.frames, 3);
    EXPECT_EQ(inherited.frames, 3);
    // Of 52 components, the fifty without the hook are left off the list.
    EXPECT_EQ(world.GetEngine().EveryFrameCount(), 2u);
    // Later instances of a type already known to lack the hook are never listed.
    world.Spawn().AddComponent<Quiet>();
    EXPECT_EQ(world.GetEngine().EveryFrameCount(), 2u);
}

TEST_F(LifecycleTest, ApplicationNoticesReachLiveComponentsOnly) {
    Recorder(world.Spawn("on"), "on");
    SceneObject& off = world.Spawn("off");
    Recorder(off, "off");
    // This recorder was created and enabled while active, so only its inactive state keeps the
    // notices from it.
    off.SetActive(false);
    TakeJournal();
    world.GetEngine().NotifyApplicationPause(true);
    world.GetEngine().NotifyApplicationFocus(false);
    // Pause and focus notices arrive at once, here even before FirstActive. A quit request lets
    // the next frame run in full and reports ApplicationQuit after it.
    world.GetEngine().RequestQuit();
    world.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("on.Pause", "on.FocusLost", "on.FirstActive", "on.PhysicsStep",
                                           "on.EveryFrame", "on.AfterEveryFrame", "on.ApplicationQuit"));
}

TEST(ObjectRefTest, AReusedSlotDoesNotRevive) {
    TestWorld world;
    Ref<SceneObject> first = world.Spawn("first");
    // Copied while the object is alive, so that the table can be asked about the old id once the
    // slot may hold something else.
    const ObjectId firstId = first.Id();
    DestroyImmediate(*first);
    world.Step();
    // Slots are recycled; the generation keeps the old reference empty.
    std::vector<Ref<SceneObject>> later;
    for (int i = 0; i < 20; ++i) later.emplace_back(world.Spawn());
    EXPECT_FALSE(first);
    EXPECT_EQ(ObjectTable::Resolve(firstId), nullptr);
    for (auto& ref : later) EXPECT_TRUE(ref);
}

}  // namespace
}  // namespace ballpoint

namespace ballpoint {
namespace {

// Asks for the destruction of its own object from inside its creation hook. The base hook is
// called first, so that Created is in the journal before the request is made.
class SelfDestroying : public HookRecorder {
public:
    using HookRecorder::HookRecorder;

protected:
    void OnCreated() override {
        HookRecorder::OnCreated();
        Destroy(Owner());
    }
};

TEST(LifecycleDestroyAtCreationTest, AnObjectDestroyedDuringCreationNeverGoesLive) {
    // Declared outside the inner scope because the world's shutdown may still write to it. It is
    // compared after that shutdown, so extra entries from there would fail the test too.
    std::vector<std::string> journal;
    {
        TestWorld world;
        SceneObject& object = world.Spawn("copy");
        // Built while inactive, so that all three components are in place before the first
        // creation hook runs. Activation then goes through them in one pass.
        object.SetActive(false);
        object.AddComponent<SelfDestroying>(journal, "copy");
        object.AddComponent<HookRecorder>(journal, "sibling");
        world.Spawn("child", &object.GetTransform()).AddComponent<HookRecorder>(journal, "child");
        object.SetActive(true);
        world.Step();
    }
    // Sibling and child are still created, but nothing is enabled or given a frame. With no
    // Enabled there is no Disabled either, so Destroyed follows directly.
    EXPECT_THAT(journal, ElementsAre("copy.Created", "sibling.Created", "child.Created", "copy.Destroyed",
                                     "sibling.Destroyed", "child.Destroyed"));
}

}  // namespace
}  // namespace ballpoint
