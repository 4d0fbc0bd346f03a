/*
 * Checks how a transform combines its local pose with its parent's, using small hierarchies in a
 * test world. Most expectations come from one parent whose position, turn and scale all differ
 * from the defaults, so leaving out or misordering a step changes the result. The remaining tests
 * cover reparenting, rotation helpers, sibling order, lookup by path and change notifications.
 * Poses are read between changes in places, which matters because a change is reported once and
 * then not again until the pose is read.
 */
#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Compares each component on its own and prints the whole vector on failure, so one bad axis can
// be seen in context.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

class TransformTest : public ::testing::Test {
protected:
    // A parent at (1, 2, 3), turned 90 degrees about y (its forward is world right), scaled by 2.
    Transform& MakeParent() {
        Transform& parent = world.Spawn("parent").GetTransform();
        parent.SetLocalPosition({1, 2, 3});
        parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent.SetLocalScale({2, 2, 2});
        return parent;
    }

    TestWorld world;
};

TEST_F(TransformTest, ChildWorldPoseFollowsTheParent) {
    Transform& parent = MakeParent();
    Transform& child = world.Spawn("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and moves by (1, 2, 3) to (3, 2, 3).
    ExpectNear(child.Position(), {3, 2, 3});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // The child's pose has already been read, so this also shows that a parent's move replaces a
    // result computed earlier.
    parent.SetLocalPosition({0, 0, 0});
    ExpectNear(child.Position(), {2, 0, 0});
}

TEST_F(TransformTest, ConversionsRoundTrip) {
    Transform& parent = MakeParent();
    // A point takes scale, rotation and position, a direction only rotation, a vector rotation and
    // scale. For local (1, 0, 0) the direction is (0, 0, -1), the vector (0, 0, -2), and the point
    // that vector plus (1, 2, 3), which is (1, 2, 1).
    struct Case {
        Vector3 local;
        Vector3 worldPoint;
        Vector3 worldDirection;
        Vector3 worldVector;
    };
    const Case cases[] = {
        {{0, 0, 1}, {3, 2, 3}, {1, 0, 0}, {2, 0, 0}},
        {{1, 0, 0}, {1, 2, 1}, {0, 0, -1}, {0, 0, -2}},
        {{0, 1, 0}, {1, 4, 3}, {0, 1, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(parent.TransformPoint(c.local), c.worldPoint);
        ExpectNear(parent.TransformDirection(c.local), c.worldDirection);
        ExpectNear(parent.TransformVector(c.local), c.worldVector);
        ExpectNear(parent.InverseTransformPoint(c.worldPoint), c.local);
        ExpectNear(parent.InverseTransformDirection(c.worldDirection), c.local);
        ExpectNear(parent.InverseTransformVector(c.worldVector), c.local);
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    Transform& parent = MakeParent();
    Transform& kept = world.Spawn("kept").GetTransform();
    kept.SetPosition({5, 0, 0});
    kept.SetRotation(Quaternion::Euler(0, 90, 0));
    // By default the world pose is kept and the local one recomputed: under a parent of scale 2,
    // local scale must become 0.5 to stay 1 in the world.
    kept.SetParent(&parent);
    ExpectNear(kept.Position(), {5, 0, 0});
    EXPECT_LT(Quaternion::Angle(kept.Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    ExpectNear(kept.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(kept.LossyScale(), {1, 1, 1});

    Transform& moved = world.Spawn("moved").GetTransform();
    moved.SetPosition({0, 0, 1});
    // With false the local pose is kept instead, so the world position jumps from (0, 0, 1) to (3,
    // 2, 3).
    moved.SetParent(&parent, false);
    ExpectNear(moved.LocalPosition(), {0, 0, 1});
    ExpectNear(moved.Position(), {3, 2, 3});

    moved.SetParent(nullptr);
    ExpectNear(moved.Position(), {3, 2, 3});
    EXPECT_EQ(moved.Parent(), nullptr);
}

TEST_F(TransformTest, RefusesToBecomeItsOwnDescendant) {
    Transform& parent = MakeParent();
    Transform& child = world.Spawn("child", &parent).GetTransform();
    // Accepting this would close a loop in the hierarchy. The call has to leave both links as they
    // were and write one log line.
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(world.Log().Lines().size(), 1u);
}

TEST_F(TransformTest, LookAtAndRotations) {
    Transform& t = world.Spawn().GetTransform();
    t.LookAt(Vector3{10, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    // The tolerance is wider because these are degrees, not unit-length components.
    ExpectNear(t.EulerAngles(), {0, 90, 0}, 1e-3f);

    t.SetRotation(Quaternion::Identity());
    t.SetPosition({1, 0, 0});
    // Orbiting turns the position and the facing together: (1, 0, 0) goes to (0, 0, -1) and
    // forward goes from z to x.
    t.RotateAround(Vector3::Zero(), Vector3::Up(), 90);
    ExpectNear(t.Position(), {0, 0, -1});
    ExpectNear(t.Forward(), {1, 0, 0});

    t.SetRotation(Quaternion::Identity());
    t.Rotate(Vector3{0, 90, 0});
    // Without a space argument the move follows the transform's own axes. After the 90 degree turn
    // its forward is world x, so (0, 0, -1) becomes (1, 0, -1).
    t.Translate({0, 0, 1});
    ExpectNear(t.Position(), {1, 0, -1});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.Position(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
    Transform& root = world.Spawn("root").GetTransform();
    Transform& a = world.Spawn("a", &root).GetTransform();
    Transform& b = world.Spawn("b", &root).GetTransform();
    Transform& c = world.Spawn("c", &root).GetTransform();
    world.Spawn("leaf", &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // The order becomes c, a, b, and after a moves last it is c, b, a.
    c.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &c);
    EXPECT_EQ(&root.GetChild(1), &a);
    a.SetAsLastSibling();
    EXPECT_EQ(&root.GetChild(2), &a);
    EXPECT_EQ(root.ChildCount(), 3);
    // A path starts at the direct children, one name per level, so "leaf" alone isn't found
    // although it exists below b.
    ASSERT_NE(root.Find("b/leaf"), nullptr);
    EXPECT_EQ(root.Find("b/leaf")->Name(), "leaf");
    EXPECT_EQ(root.Find("leaf"), nullptr);
    EXPECT_EQ(&root.Find("b/leaf")->Root(), &root);
}

class CountingWatcher final : public TransformWatcher {
public:
    void TransformChanged(Transform&) override { ++changes; }
    int changes = 0;
};

TEST_F(TransformTest, WatchersHearOfChangesOnceUntilThePoseIsRead) {
    Transform& parent = MakeParent();
    Transform& child = world.Spawn("child", &parent).GetTransform();
    CountingWatcher watcher;
    child.AddWatcher(watcher);
    parent.SetLocalPosition({0, 0, 0});
    parent.SetLocalPosition({1, 0, 0});
    // The second move finds the child's pose still unread since the first, so it adds no call.
    EXPECT_EQ(watcher.changes, 1);
    (void)child.Position();
    // The read just before makes the watcher due for a call again.
    child.SetLocalScale({1, 1, 3});
    EXPECT_EQ(watcher.changes, 2);
    child.RemoveWatcher(watcher);
    (void)child.Position();
    // The pose was read after the watcher was removed; without that read this change would go
    // unreported anyway and prove nothing.
    child.SetLocalScale({1, 1, 1});
    EXPECT_EQ(watcher.changes, 2);
}

}  // namespace
}  // namespace ballpoint
