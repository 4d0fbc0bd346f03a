/*
 * Checks what a tracked hand carries besides its skeleton: a mesh of capsules drawn round the
 * bones and a trigger sphere at the index tip. The tests change the simulated backend, step the
 * world and then read the components, so what they see has passed through the hand and skeleton
 * first. A shared geometric check compares the mesh with the bones' present positions, which lets
 * it serve an open hand, a pinching one and one found again after a loss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/HandSkeletonMesh.h"
#include "handtracking/TrackedFingertip.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A tracked right hand as the rig carries one: the runtime's hand and skeleton, a renderer that
// draws its bones and the fingertip that buttons sense.
struct TrackedRightHand {
    // The members below are initialized before this body runs, so the object and its components
    // already exist when the physics module is added.
    TrackedRightHand() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        object.SetLayer(Layers::HAND_COLLIDERS);
        object.AddComponent<TrackedHand>().handedness = Handedness::Right;
        skeleton.handedness = Handedness::Right;
        // Off the origin and turned, so the bones do not simply line up with the world axes.
        xr.backend.Hand(Handedness::Right).rootPosition = {0.2f, 1.2f, 0.4f};
        xr.backend.Hand(Handedness::Right).rootRotation = Quaternion::Euler(30, 20, 0);
    }

    Transform* Bone(int id) const { return skeleton.Bone(id); }

    // Declaration order matters: the simulated headset needs the world's engine, and the component
    // references need the spawned object.
    TestWorld world;
    SimulatedXR xr{world.GetEngine()};
    SceneObject& object = world.Spawn("RightTrackedHand");
    HandSkeleton& skeleton = object.AddComponent<HandSkeleton>();
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    HandSkeletonMesh& drawing = object.AddComponent<HandSkeletonMesh>();
    TrackedFingertip& fingertip = object.AddComponent<TrackedFingertip>();
};

// Projects the point onto the line and clamps to the segment's ends. For a segment from {0, 0, 0}
// to {2, 0, 0} and the point {3, 1, 0}, t is 6 / 4 = 1.5, clamped to 1, so the distance is
// measured from {2, 0, 0} and comes to about 1.41. The lower bound on the divisor covers a segment
// of no length: t is then 0 and the result is the distance to its start.
float DistanceToSegment(Vector3 point, Vector3 from, Vector3 to) {
    const Vector3 along = to - from;
    const float t = std::clamp(Vector3::Dot(point - from, along) / std::max(along.SqrMagnitude(), 1e-12f), 0.0f, 1.0f);
    return Vector3::Distance(point, from + along * t);
}

// The mesh is a skin of capsules round the bones: every vertex lies one radius off a bone (from
// its parent joint), every joint has the skin one radius away, and every face looks outwards.
void ExpectCapsulesRoundTheBones(const TrackedRightHand& hand) {
    // The mesh is dereferenced at once, so callers must have stepped the world until there is one.
    const Mesh& mesh = *hand.drawing.GetMesh();
    // Joints are brought into this object's local space, because the mesh vertices they are
    // compared with are local too.
    const Transform& space = hand.object.GetTransform();
    const float radius = hand.drawing.boneRadius;
    struct Segment {
        Vector3 from, to;
    };
    std::vector<Segment> bones;
    std::vector<Vector3> joints;
    for (const HandSkeletonBone& bone : hand.skeleton.Bones()) {
        const Transform* parent = bone.transform->Parent();
        joints.push_back(space.InverseTransformPoint(bone.transform->Position()));
        // A bone directly under the hand object has no parent joint, so it adds a joint to cover
        // but no segment.
        if (parent != &space) bones.push_back({space.InverseTransformPoint(parent->Position()), joints.back()});
    }
    // A fatal assertion here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_FALSE(mesh.Vertices().empty());
    const auto joint = [&](int id) { return space.InverseTransformPoint(hand.Bone(id)->Position()); };
    // The bridges between knuckles match no parent and child pair. Without these segments their
    // vertices would count as lying off the skin.
    for (const auto& [from, to] : {std::pair{HandBone::INDEX_1, HandBone::MIDDLE_1}, std::pair{HandBone::MIDDLE_1, HandBone::RING_1},
                                   std::pair{HandBone::RING_1, HandBone::PINKY_1}}) {
        bones.push_back({joint(from), joint(to)});
    }
    float worstSkin = 0;
    int inward = 0;
    // The best match over the bones is what counts, since a vertex on one capsule may lie inside
    // its neighbour. With a radius of 0.01, a vertex 0.01 from its own bone and 0.004 from the
    // next scores the smaller of 0 and 0.006, which is 0.
    for (const Vector3& vertex : mesh.Vertices()) {
        float closest = std::numeric_limits<float>::max();
        for (const Segment& bone : bones) {
            closest = std::min(closest, std::abs(DistanceToSegment(vertex, bone.from, bone.to) - radius));
        }
        worstSkin = std::max(worstSkin, closest);
    }
    EXPECT_LT(worstSkin, 1e-4f) << "the skin stands one radius off the bones";
    // The reverse check: the loop above would still pass if a bone had no capsule at all, while a
    // joint without skin near it fails here.
    for (const Vector3 at : joints) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vector3& vertex : mesh.Vertices()) nearest = std::min(nearest, Vector3::Distance(vertex, at));
        EXPECT_LT(nearest, radius + 1e-4f) << "every joint is inside the skin";
    }
    for (std::size_t t = 0; t + 2 < mesh.Triangles().size(); t += 3) {
        const Vector3 a = mesh.Vertices()[mesh.Triangles()[t]];
        const Vector3 b = mesh.Vertices()[mesh.Triangles()[t + 1]];
        const Vector3 c = mesh.Vertices()[mesh.Triangles()[t + 2]];
        // The sum of the corner normals stands for the outward direction. Only the sign of its dot
        // product with the face is used, so it needs no normalizing.
        const Vector3 normal = mesh.Normals()[mesh.Triangles()[t]] + mesh.Normals()[mesh.Triangles()[t + 1]] +
                               mesh.Normals()[mesh.Triangles()[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // Faces with almost no area are skipped, as their cross product gives no dependable
        // direction.
        if (face.SqrMagnitude() > 1e-14f && Vector3::Dot(face, normal) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << "faces wind outwards, as the engine's meshes do";
}

TEST(HandSkeletonMesh, DrawsACapsuleRoundEveryBoneAndAcrossTheKnucklesWhileTheHandIsTracked) {
    TrackedRightHand hand;
    hand.world.Step();
    ASSERT_NE(hand.drawing.GetMesh(), nullptr);
    EXPECT_EQ(hand.renderer.GetMesh().get(), hand.drawing.GetMesh()) << "the renderer beside it draws the mesh";
    EXPECT_EQ(hand.drawing.GetMesh()->TriangleCount(), 0u) << "nothing before the hand is tracked";

    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step();
    // Every bone but the wrist has a parent joint; three more capsules join the knuckles.
    EXPECT_EQ(hand.drawing.CapsuleCount(), HandBone::COUNT - 1 + 3);
    ExpectCapsulesRoundTheBones(hand);

    hand.xr.backend.PoseHand(Handedness::Right, HandPose{{0, 0, 0.5f, 0.5f, 0.5f}, 1});
    hand.world.Step();
    // Measured against the bones as they now stand, so a mesh left over from the open hand would
    // fail.
    ExpectCapsulesRoundTheBones(hand);
    const Vector3 tip = hand.Bone(HandBone::INDEX_TIP)->Position();
    EXPECT_TRUE(hand.renderer.WorldBounds().Contains(tip)) << "the renderer's bounds follow the pinching finger";
}

TEST(HandSkeletonMesh, ALostHandIsNotDrawnUntilItIsTrackedAgain) {
    TrackedRightHand hand;
    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step();
    ASSERT_GT(hand.drawing.GetMesh()->TriangleCount(), 0u);

    hand.xr.backend.SetHandTracked(Handedness::Right, false);
    hand.world.Step();
    EXPECT_TRUE(hand.skeleton.IsInitialized()) << "the skeleton keeps its last pose";
    // Losing the hand empties the mesh; the mesh object itself remains, and the renderer stays
    // switched on.
    EXPECT_EQ(hand.drawing.GetMesh()->TriangleCount(), 0u);
    EXPECT_TRUE(hand.renderer.IsEnabled()) << "the renderer is left for the hand-tracking system to switch";

    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step();
    EXPECT_EQ(hand.drawing.CapsuleCount(), HandBone::COUNT - 1 + 3);
    ExpectCapsulesRoundTheBones(hand);
}

TEST(TrackedFingertip, IsASmallTriggerOnABodyAtTheIndexTipInTheHandCollidersLayer) {
    TrackedRightHand hand;
    hand.object.SetLayer(Layers::UI);  // as in the menu: the hand renderers are drawn over the dimmed view
    hand.world.Step();
    EXPECT_EQ(hand.fingertip.Trigger(), nullptr) << "no index tip yet";

    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step(2);
    const SphereCollider* trigger = hand.fingertip.Trigger();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetTransform().Parent(), hand.Bone(HandBone::INDEX_TIP));
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_FLOAT_EQ(trigger->Radius(), 0.008f);
    // The hand object was put on the UI layer above, so this layer cannot have been taken over
    // from it.
    EXPECT_EQ(trigger->Owner().Layer(), Layers::HAND_COLLIDERS);
    ASSERT_NE(trigger->AttachedRigidBody(), nullptr) << "triggers need a body to hear of buttons";
    EXPECT_TRUE(trigger->AttachedRigidBody()->IsKinematic());
    EXPECT_EQ(trigger->Owner().GetComponentInParent<TrackedHand>(), hand.object.GetComponent<TrackedHand>())
        << "buttons know it by the tracked hand above it";

    hand.xr.backend.PoseHand(Handedness::Right, HandPose{{}, 1});
    hand.world.Step();
    // Compared after a change of pose, which shows that the trigger moves with the bone and was
    // not just placed there once.
    EXPECT_TRUE(Vector3::Approximately(trigger->WorldBounds().center, hand.Bone(HandBone::INDEX_TIP)->Position(), 1e-5f));
}

TEST(TrackedFingertip, SensesOnlyWhileTrackedAndComesBackOnASkeletonBuiltAnew) {
    TrackedRightHand hand;
    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step();
    // Held through a Ref because the object is destroyed later in this test. The Ref then tests
    // false, where a raw pointer would dangle.
    const Ref<SphereCollider> first(hand.fingertip.Trigger());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsActiveAndEnabled());

    hand.xr.backend.SetHandTracked(Handedness::Right, false);
    hand.world.Step();
    EXPECT_FALSE(first->IsEnabled()) << "a lost hand touches nothing";
    hand.xr.backend.SetHandTracked(Handedness::Right, true);
    hand.world.Step();
    // Checked through the first Ref, so it is the same trigger switched on again and not a
    // replacement.
    EXPECT_TRUE(first->IsEnabled());

    // A runtime that reports other bones makes the skeleton build its objects anew.
    hand.xr.backend.Hand(Handedness::Right).bones.pop_back();
    // One entry is removed from both lists, so bones and capsules shrink together.
    hand.xr.backend.Hand(Handedness::Right).capsules.pop_back();
    hand.world.Step(2);
    EXPECT_FALSE(first) << "went with the old bones";
    const SphereCollider* second = hand.fingertip.Trigger();
    ASSERT_NE(second, nullptr);
    // The index tip is still among the remaining bones, and the new trigger hangs from the rebuilt
    // one.
    EXPECT_EQ(second->GetTransform().Parent(), hand.Bone(HandBone::INDEX_TIP));
    EXPECT_TRUE(second->IsActiveAndEnabled());
}

}  // namespace
}  // namespace ballpoint
