/*
 * Tests how HeadCollisionFade darkens the view when the head is pushed into something. Two things
 * must come together: a contact that counts, and a head further from the body's reference point
 * than allowed. HeadRig provides the head collider and the reference; a test sets the distance,
 * puts a beam at the head, then collects the fade level frame by frame. Jointed objects, held
 * grabbables and the player's own capsule are left out of the contacts, which the later tests
 * check at a distance where a counted contact would fade.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CanvasGroup.h"
#include "interaction/Grabbable.h"
#include "rig/HeadCollisionFade.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// Long frames make the steps easy to follow: the level moves by 0.1 a frame, which is 1 per
// second.
constexpr float FRAME = 0.1f;

// The rig's head with its collider, a kinematic trigger as in the prefab; the body's reference
// point 3 cm behind it unless moved.
struct HeadRig : RigWorld {
    HeadRig() : RigWorld(FRAME) {
        Floor();
        locomotion->SetEnabled(false);
        SceneObject& object = head->Owner();
        // The head is switched off while it is fitted out, so the fade starts with its collider,
        // body and DistanceTransform all present.
        object.SetActive(false);
        SphereCollider& collider = object.AddComponent<SphereCollider>();
        collider.SetRadius(0.1f);
        collider.SetTrigger(true);
        object.AddComponent<RigidBody>().SetKinematic(true);
        reference = &World().Spawn("HeadReference", &root->GetTransform()).GetTransform();
        fade = &object.AddComponent<HeadCollisionFade>();
        fade->DistanceTransform = reference;
        object.SetActive(true);
        Step(3);
        // Clears whatever the fader shows after the first frames, so that a level of 0 later on
        // means the fade sent nothing.
        fader->canvasGroup->alpha = 0;
        PutReference(0.03f);
    }
    // The reference point this far behind the head.
    void PutReference(float distance) { reference->SetPosition(head->Position() - Vector3{0, 0, distance}); }
    // A beam just into the top of the head, clear of the capsule below it.
    BoxCollider& BeamAtTheHead() { return Box("Beam", head->Position() + Vector3{0, 0.13f, 0}, {2, 0.1f, 1}); }

    // Steps the world as it reads, so consecutive calls continue the same run instead of starting
    // again.
    std::vector<float> Levels(int frames) {
        std::vector<float> levels;
        for (int i = 0; i < frames; ++i) {
            Step();
            levels.push_back(fade->currentFade);
        }
        return levels;
    }

    Transform* reference = nullptr;
    HeadCollisionFade* fade = nullptr;
};

void ExpectLevels(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops before the loop when the lengths differ, since the loop indexes want by the size of
    // got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "frame " << i;
}

TEST(HeadCollisionFadeTest, APushBeyondTheDistanceJumpsToHalfRisesToNinetyFiveAndFallsWithoutContact) {
    HeadRig rig;
    rig.PutReference(0.2f);
    BoxCollider& beam = rig.BeamAtTheHead();
    // The first contact jumps straight to 0.5. Each further frame adds 0.1 until 0.9 + 0.1 would
    // pass the cap and is held at 0.95.
    ExpectLevels(rig.Levels(7), {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 0.95f});
    EXPECT_EQ(rig.fade->cols, 1);
    EXPECT_NEAR(rig.fader->TargetLevel(), 0.95f, 1e-4f) << "sent to the fader";
    // With the beam gone the level falls from the first frame: 0.95 - 0.1 = 0.85, and on down
    // until 0.05 - 0.1 is held at 0.
    beam.GetTransform().SetPosition({0, 5, 0});
    ExpectLevels(rig.Levels(3), {0.85f, 0.75f, 0.65f});
    EXPECT_EQ(rig.fade->cols, 0);
    ExpectLevels(rig.Levels(8), {0.55f, 0.45f, 0.35f, 0.25f, 0.15f, 0.05f, 0, 0});
}

TEST(HeadCollisionFadeTest, AContactWithinTheDistanceDoesNotFade) {
    HeadRig rig;
    // The reference is still 0.03 behind the head from the set-up, so the contact is counted but
    // the distance condition fails.
    rig.BeamAtTheHead();
    ExpectLevels(rig.Levels(3), {0, 0, 0});
    EXPECT_EQ(rig.fade->cols, 1) << "touching, but the head is where the body is";
    EXPECT_EQ(rig.fader->CurrentLevel(), 0) << "nothing sent";
}

TEST(HeadCollisionFadeTest, ObjectsWithAJointNeverCountAndStopCollidingWithTheHead) {
    HeadRig rig;
    rig.PutReference(0.2f);
    BoxCollider& door = rig.BeamAtTheHead();
    door.Owner().AddComponent<RigidBody>().SetKinematic(true);
    // The joint is what excludes the beam: the distance of 0.2 would let a plain one fade, as in
    // the first test.
    door.Owner().AddComponent<FixedJoint>();
    ExpectLevels(rig.Levels(2), {0, 0});
    EXPECT_EQ(rig.fade->cols, 0);
    EXPECT_TRUE(Physics::GetIgnoreCollision(door, *rig.head->Owner().GetComponent<SphereCollider>()));
}

TEST(HeadCollisionFadeTest, AHeldGrabbableNeverFadesAndStopsCollidingWithTheHead) {
    HeadRig rig;
    rig.PutReference(0.2f);
    BoxCollider& held = rig.BeamAtTheHead();
    // Switched off while the grabbable is added and marked as held, so the head's first contact
    // already finds it held.
    held.Owner().SetActive(false);
    held.Owner().AddComponent<RigidBody>().SetKinematic(true);
    held.Owner().AddComponent<Grabbable>().BeingHeld = true;
    held.Owner().SetActive(true);
    ExpectLevels(rig.Levels(2), {0, 0});
    EXPECT_EQ(rig.fade->cols, 0);
    EXPECT_TRUE(Physics::GetIgnoreCollision(held, *rig.head->Owner().GetComponent<SphereCollider>()));
}

TEST(HeadCollisionFadeTest, AGrabbableLyingAboutCounts) {
    HeadRig rig;
    rig.PutReference(0.2f);
    BoxCollider& lying = rig.BeamAtTheHead();
    lying.Owner().AddComponent<Grabbable>();
    // The same beam and distance as in the held case, but BeingHeld is not set, so the very first
    // frame jumps to 0.5.
    EXPECT_EQ(rig.Levels(1), (std::vector<float>{0.5f}));
}

TEST(HeadCollisionFadeTest, ThePlayersOwnCapsuleNeverCounts) {
    HeadRig rig;
    rig.PutReference(0.2f);
    rig.SetHead({0, 1.0f, 0});  // down into the capsule's top
    ExpectLevels(rig.Levels(3), {0, 0, 0});
}

}  // namespace
}  // namespace ballpoint
