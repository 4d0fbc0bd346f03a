#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A hand model with one solid sphere, and the hand's grabber beside it.
struct Hand {
    Hand() {
        SceneObject& anchor = world.Spawn("RightHandAnchor");
        SceneObject& model = world.Spawn("RightHand", &anchor.GetTransform());
        solid = &model.AddComponent<SphereCollider>();
        collision = &model.AddComponent<HandCollision>();
        grabber = &world.Spawn("RightGrabber", &anchor.GetTransform()).AddComponent<Grabber>();
        collision->HandGrabber = grabber;
        held = &world.Spawn("Crate").AddComponent<Grabbable>();
        world.Step();
    }
    // Frames shorter than the time after a release.
    TestWorld world{1.0f / 72.0f};
    SphereCollider* solid = nullptr;
    HandCollision* collision = nullptr;
    Grabber* grabber = nullptr;
    Grabbable* held = nullptr;
};

TEST(HandCollisionTest, TheSolidHandGoesOffWhileHoldingAndJustAfterLettingGo) {
    Hand hand;
    EXPECT_TRUE(hand.solid->IsEnabled()) << "an empty hand pushes things";

    hand.grabber->HeldGrabbable = hand.held;
    hand.world.Step();
    EXPECT_FALSE(hand.solid->IsEnabled()) << "a held object does not push against its hand";

    hand.grabber->HeldGrabbable.Reset();
    hand.grabber->LastDropTime = hand.world.GameTime();
    hand.world.Step();
    EXPECT_FALSE(hand.solid->IsEnabled()) << "just let go: the object is still leaving the hand";
    hand.world.StepSeconds(HandCollision::AFTER_RELEASE_SECONDS + 0.05);
    EXPECT_TRUE(hand.solid->IsEnabled());

    hand.collision->EnableCollisionDuringGrab = true;
    hand.grabber->HeldGrabbable = hand.held;
    hand.world.Step();
    EXPECT_TRUE(hand.solid->IsEnabled()) << "unless asked to stay solid while holding";
}

TEST(HandCollisionTest, WithTheMasterSwitchOffTheHoldingRulesLeaveTheCollidersAlone) {
    Hand hand;
    hand.collision->SetColliders(false);
    hand.world.Step();
    EXPECT_FALSE(hand.solid->IsEnabled());
    hand.grabber->HeldGrabbable = hand.held;
    hand.world.Step();
    hand.grabber->HeldGrabbable.Reset();
    hand.world.StepSeconds(1);
    EXPECT_FALSE(hand.solid->IsEnabled()) << "focus away: the hand stays off";
    hand.collision->SetColliders(true);
    hand.world.Step();
    EXPECT_TRUE(hand.solid->IsEnabled());
}

}  // namespace
}  // namespace ballpoint
