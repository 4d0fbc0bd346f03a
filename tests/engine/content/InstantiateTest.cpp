/*
 * Copies small object hierarchies with Instantiate and compares each copy with its original. The
 * fixture spawns a root, a child that points back at it and an unrelated outsider, so a test can
 * tell references that must move to the copy from those that must stay. Other tests cover creation
 * hooks, activity, placement, destruction and components that cannot be copied. The last test does
 * the same from a prefab template, which lives outside the scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneQuery.h"
#include "engine/math/MathPrint.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

class Instantiating : public ::testing::Test {
protected:
    // Root (EveryKind, Receiver) with a child "Child" (Probe pointing at Root), and an outsider.
    Instantiating()
        : root(world.Spawn("Root")),
          child(world.Spawn("Child", &root.GetTransform())),
          outsider(world.Spawn("Outsider")),
          every(root.AddComponent<EveryKind>()),
          receiver(root.AddComponent<Receiver>()),
          outsideReceiver(outsider.AddComponent<Receiver>()) {
        Probe& probe = child.AddComponent<Probe>();
        // The reference runs from child up to parent, so a copy is right only if it also redirects
        // references to an object higher in the hierarchy.
        probe.partner = &root;
        // An arbitrary value that the creation hook test expects to find again in the copied
        // Probe.
        probe.value = 4;
    }

    // Declared first because the references below are initialised from what it spawns. Their order
    // matters as well: child needs root, and the component references need their objects.
    TestWorld world;
    SceneObject& root;
    SceneObject& child;
    SceneObject& outsider;
    EveryKind& every;
    Receiver& receiver;
    Receiver& outsideReceiver;
};

// Expects at least one child and returns the first, which in a copy of the fixture's root is the
// copied Child.
SceneObject& ChildOf(SceneObject& object) { return object.GetTransform().GetChild(0).Owner(); }

TEST_F(Instantiating, ReferencesInsideTheCopyPointAtTheCopiesAndOthersStay) {
    every.target = &child;
    every.anchor = &child.GetTransform();
    every.receiver = &receiver;
    // Mixes an inner object, an outer one and the root itself. The copy must hold the copied
    // child, the same outsider and the copy, in that order.
    every.targets = {Ref<SceneObject>(&child), Ref<SceneObject>(&outsider), Ref<SceneObject>(&root)};
    every.record.target = &outsider;
    // A reference nested in a record inside a list, to show that redirection reaches into both.
    every.records = {TestRecord{1, Ref<SceneObject>(&child)}};

    SceneObject& copy = Instantiate(root);
    SceneObject& copiedChild = ChildOf(copy);
    const EveryKind& copied = *copy.GetComponent<EveryKind>();
    EXPECT_EQ(copied.target.Get(), &copiedChild);
    EXPECT_EQ(copied.anchor.Get(), &copiedChild.GetTransform());
    EXPECT_EQ(copied.receiver.Get(), copy.GetComponent<Receiver>());
    EXPECT_THAT(copied.targets, ::testing::ElementsAre(Ref<SceneObject>(&copiedChild), Ref<SceneObject>(&outsider),
                                                       Ref<SceneObject>(&copy)));
    EXPECT_EQ(copied.record.target.Get(), &outsider);
    ASSERT_EQ(copied.records.size(), 1u);
    EXPECT_EQ(copied.records[0].target.Get(), &copiedChild);
    EXPECT_EQ(copiedChild.GetComponent<Probe>()->partner.Get(), &copy);
    // The original is untouched.
    EXPECT_EQ(every.target.Get(), &child);
    // Redirecting must happen in the copy's own list, not in the one it was copied from.
    EXPECT_EQ(every.targets[2].Get(), &root);
}

TEST_F(Instantiating, BoundListenersFollowTheCopyAndCodeListenersStayBehind) {
    // The cast in the listener is valid because the bound target is always the Receiver passed as
    // to.
    auto bind = [](EveryKind& target, Receiver& to) {
        target.onChange.AddBoundListener(
            Ref<Component>(&to), [](Component& c, float v) { static_cast<Receiver&>(c).Change(v); }, "Change");
    };
    bind(every, receiver);
    // This target lies outside the copied hierarchy, so the copied event must go on calling the
    // very same Receiver.
    bind(every, outsideReceiver);
    int codeCalls = 0;
    // A plain lambda has no target object that could be redirected, and the copy is expected to
    // drop it.
    every.onChange.AddListener([&codeCalls](float) { ++codeCalls; });

    SceneObject& copy = Instantiate(root);
    // Only the copy's event fires. Its own Receiver and the outsider's each record 0.5, while the
    // original Receiver and the code counter stay untouched.
    copy.GetComponent<EveryKind>()->onChange.Invoke(0.5f);
    EXPECT_EQ(copy.GetComponent<Receiver>()->changes, (std::vector<float>{0.5f}));
    EXPECT_EQ(outsideReceiver.changes, (std::vector<float>{0.5f}));
    EXPECT_TRUE(receiver.changes.empty());
    EXPECT_EQ(codeCalls, 0);
}

TEST_F(Instantiating, ValuesAndSharedAssetsAreCopied) {
    every.label = "red brick";
    every.tint = Color{1, 0, 0, 1};
    every.mode = TestMode::Fast;
    every.weights = {1, 2};
    every.hits = Layers::GetMask({"Ball"});
    every.levelData = std::make_shared<LevelData>();

    const EveryKind& copied = *Instantiate(root).GetComponent<EveryKind>();
    EXPECT_EQ(copied.label, "red brick");
    EXPECT_EQ(copied.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(copied.mode, TestMode::Fast);
    EXPECT_EQ(copied.weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(copied.hits, Layers::GetMask({"Ball"}));
    // Both components are expected to hold the same asset, not two LevelData objects with equal
    // content.
    EXPECT_EQ(copied.levelData, every.levelData);
}

TEST_F(Instantiating, TheCopyIsCompleteWhenItsCreationHooksRun) {
    SceneObject& copy = Instantiate(root);
    const Probe& probe = *ChildOf(copy).GetComponent<Probe>();
    EXPECT_EQ(probe.created, 1);
    // Recorded by the Probe when its hook ran, so the reference had to be in place by then and not
    // filled in afterwards. The same goes for the value 4 set in the fixture.
    EXPECT_TRUE(probe.partnerSetAtCreation);
    EXPECT_FLOAT_EQ(probe.valueAtCreation, 4);
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(Instantiating, ObjectStateAndLocalPosesAreCopied) {
    root.SetTag("Player");
    root.SetLayer(Layers::BALL);
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // Only the child is switched off, so the checks can separate its own flag from the state of
    // the root.
    child.SetActive(false);
    every.SetEnabled(false);

    SceneObject& copy = Instantiate(root);
    EXPECT_EQ(copy.Name(), "Root");
    EXPECT_EQ(copy.Tag(), "Player");
    EXPECT_EQ(copy.Layer(), Layers::BALL);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(Quaternion::Approximately(ChildOf(copy).GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_FALSE(ChildOf(copy).ActiveSelf());
    // The copied child is inactive, so its creation hook has not run.
    EXPECT_EQ(ChildOf(copy).GetComponent<Probe>()->created, 0);
    EXPECT_FALSE(copy.GetComponent<EveryKind>()->IsEnabled());
}

TEST_F(Instantiating, UnderAParentOrAtAWorldPose) {
    SceneObject& holder = world.Spawn("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    root.GetTransform().SetLocalPosition({1, 0, 0});

    SceneObject& underParent = Instantiate(root, &holder.GetTransform());
    EXPECT_EQ(underParent.GetTransform().Parent(), &holder.GetTransform());
    // Without a given pose the copy keeps its local position under the new parent: 10 + 1 = 11 on
    // x.
    EXPECT_EQ(underParent.GetTransform().Position(), (Vector3{11, 0, 0}));

    // The pose given here is in world space. The holder's offset of 10 must not be added, so the
    // copy ends up at x = 0.
    SceneObject& placed = Instantiate(root, Vector3{0, 5, 0}, Quaternion::Euler(0, 90, 0), &holder.GetTransform());
    EXPECT_TRUE(Vector3::Approximately(placed.GetTransform().Position(), Vector3{0, 5, 0}));
    EXPECT_TRUE(Quaternion::Approximately(placed.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)));
}

// The new parent is part of the hierarchy being copied. If the copy were attached first and the
// children walked afterwards, the walk would run into the copy itself.
TEST_F(Instantiating, ACopyMayGoInsideItsOwnOriginal) {
    SceneObject& copy = Instantiate(root, &child.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &child.GetTransform());
    // One child of its own (the copied Child), nothing copied twice.
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    EXPECT_EQ(ChildOf(copy).GetTransform().ChildCount(), 0);
    // The original Child has gained exactly one child, the copy.
    EXPECT_EQ(child.GetTransform().ChildCount(), 1);
}

TEST_F(Instantiating, AnInactiveOriginalGivesAnInactiveCopy) {
    root.SetActive(false);
    SceneObject& copy = Instantiate(root);
    EXPECT_FALSE(copy.ActiveSelf());
    // The copied child is active itself but sits under an inactive root, which is enough to hold
    // its hook back.
    EXPECT_EQ(ChildOf(copy).GetComponent<Probe>()->created, 0);
    // Activating the root for the first time makes up for the hook, and it runs once.
    copy.SetActive(true);
    EXPECT_EQ(ChildOf(copy).GetComponent<Probe>()->created, 1);
}

TEST_F(Instantiating, AnUnregisteredComponentIsLeftOutWithAnError) {
    child.AddComponent<Unregistered>();
    SceneObject& copy = Instantiate(root);
    EXPECT_EQ(ChildOf(copy).GetComponent<Unregistered>(), nullptr);
    // Leaving one component out must not cost the object its other components.
    EXPECT_NE(ChildOf(copy).GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(world.Log().Contains(
        "Instantiate: component Unregistered of 'Child' is not a registered type; it is left out of the copy."));
}

TEST_F(Instantiating, CopiesAreIndependentOfTheirOriginal) {
    SceneObject& copy = Instantiate(root);
    SceneObject& copyOfCopy = Instantiate(copy);
    // A Ref can be tested after its component is gone, which the last check needs; a plain pointer
    // could not be.
    Ref<Probe> copiedProbe(ChildOf(copyOfCopy).GetComponent<Probe>());
    Destroy(root);
    Destroy(copy);
    // The destroys are given a step to take effect before anything is checked.
    world.Step();
    ASSERT_TRUE(copiedProbe);
    // Both ancestors are gone by now, so a reference still aimed at either of them would show up
    // here.
    EXPECT_EQ(copiedProbe->partner.Get(), &copyOfCopy);
    Destroy(copyOfCopy);
    world.Step();
    EXPECT_FALSE(copiedProbe);
}

// Uses its own world instead of the fixture, so that the search for a Probe starts out with none
// in the scene.
TEST(InstantiatingPrefabs, APrefabTemplateRunsNoHooksAndItsCopiesDo) {
    ContentFolder folder;
    WriteTestAssets(folder);
    TestWorld world;
    ContentLibrary library(folder.Root());
    auto prefab = library.LoadPrefab("prefabs/Piece.json");
    ASSERT_TRUE(prefab) << prefab.ErrorMessage();
    const Probe& original = *prefab.Value()->Root().GetComponent<Probe>();
    // The template has a Probe, yet a scene search must not find it.
    EXPECT_EQ(FindFirst<Probe>(), nullptr);

    SceneObject& piece = Instantiate(*prefab.Value());
    world.Step();
    // Checked after the step, so a hook that ran late on the template would be noticed too.
    EXPECT_EQ(original.created, 0);
    EXPECT_EQ(piece.GetComponent<Probe>()->created, 1);
    // In this prefab the Probe sits on the root and points at the first child, the reverse of the
    // fixture above.
    EXPECT_EQ(piece.GetComponent<Probe>()->partner.Get(), &ChildOf(piece));
    EXPECT_EQ(FindFirst<Probe>(), piece.GetComponent<Probe>());
}

}  // namespace
}  // namespace ballpoint
