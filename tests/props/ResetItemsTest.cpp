/*
 * Displaces two items and checks that a reset returns them to the local poses they had when the
 * scene was built. One test resets through a simulated fingertip pressing the button, the other
 * calls the reset directly. Both use the same scene, whose constructor places the items, wakes the
 * resetting component and steps past the button's pause, so the items must be moved only after it
 * has run.
 */
#include "props/ResetItems.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "rig/PlayerVR.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FingertipHand.h"
#include "tests/support/game/PushButton.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

#define EXPECT_VECTOR3_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(Vector3::Approximately((actual), (expected), (tolerance))) << (actual) << " vs " << (expected)

constexpr float FRAME = 1.0f / 72.0f;

// Two items, one of them under a turned parent, and the reset button pressed with a fingertip.
struct ResetScene {
    ResetScene() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        player = &world.SpawnWith<PlayerVR>("PlayerRig");
        finger = std::make_unique<FingertipHand>(world, *player, ControllerHand::Right);

        SceneObject& shelf = world.Spawn("Shelf");
        shelf.GetTransform().SetPosition({1, 0.5f, 0});
        // The block's parent is turned by 90 degrees, so its local yaw of 30 is a world yaw of
        // 120. Mixing up local and world poses would therefore show in the checks.
        shelf.GetTransform().SetEulerAngles({0, 90, 0});
        block = &world.Spawn("Block", &shelf.GetTransform()).GetTransform();
        block->SetLocalPosition({0.1f, 0.02f, 0});
        block->SetLocalEulerAngles({0, 30, 0});
        plank = &world.Spawn("Plank").GetTransform();
        plank->SetPosition({-1, 0.5f, 0.2f});
        plank->SetEulerAngles({10, 0, 5});
        body = &plank->Owner().AddComponent<RigidBody>();
        // With gravity on, the plank would fall during the steps below and would not keep the
        // velocity a test gives it.
        body->SetUseGravity(false);
        plank->Owner().AddComponent<BoxCollider>();

        SceneObject& buttonObject = world.Spawn("ResetButton");
        buttonObject.GetTransform().SetPosition({0.2f, 1, 0.4f});
        button = &AddPushButton(buttonObject);

        SceneObject& resetObject = world.Spawn("ResetItems");
        // Kept inactive until the button and the item list are assigned, so that the component
        // wakes with both in place and finds the items in the poses set above.
        resetObject.SetActive(false);
        reset = &resetObject.AddComponent<ResetItems>();
        reset->resetButton = button;
        reset->itemsToReset = {block, plank};
        resetObject.SetActive(true);
        world.StepSeconds(0.6);  // past the button's first pause
    }

    TestWorld world{FRAME, FRAME};
    PlayerVR* player = nullptr;
    std::unique_ptr<FingertipHand> finger;
    Transform* block = nullptr;
    Transform* plank = nullptr;
    RigidBody* body = nullptr;
    HoverButton* button = nullptr;
    ResetItems* reset = nullptr;
};

TEST(ResetItemsTest, ThePressPutsEveryItemBackInItsLocalPoseAndLeavesVelocities) {
    ResetScene scene;
    ASSERT_EQ(scene.reset->itemsToResetPositions.size(), 2u);
    EXPECT_VECTOR3_NEAR(scene.reset->itemsToResetPositions[0], (Vector3{0.1f, 0.02f, 0}), 1e-5f);

    scene.block->SetPosition({0, 2, 0});
    scene.block->SetEulerAngles({45, 0, 0});
    scene.plank->SetPosition({0.4f, 0.9f, 0.5f});
    scene.body->SetVelocity({0, 0, 0.5f});

    bool downRaised = false;
    // Added after the component was woken, and the check inside it holds only if the items are
    // already back when this listener runs.
    scene.button->onButtonDown.AddListener([&] {
        downRaised = true;
        EXPECT_VECTOR3_NEAR(scene.block->LocalPosition(), (Vector3{0.1f, 0.02f, 0}), 1e-4f);
    });
    // The plank moves on at its velocity until the press takes effect; record velocity then.
    Vector3 velocityAtReset;
    scene.button->onButtonDown.AddListener([&] { velocityAtReset = scene.body->Velocity(); });
    // The down event may come some frames after this call, so the loop below steps until the
    // listener has seen it. It gives up at game time 3, so a button that never reacts fails the
    // assertion instead of hanging the test.
    ASSERT_TRUE(scene.finger->Press(*scene.button));
    while (!downRaised && scene.world.GameTime() < 3) scene.world.Step();
    ASSERT_TRUE(downRaised);

    EXPECT_VECTOR3_NEAR(scene.block->LocalPosition(), (Vector3{0.1f, 0.02f, 0}), 1e-4f);
    EXPECT_VECTOR3_NEAR(scene.block->LocalEulerAngles(), (Vector3{0, 30, 0}), 1e-3f);
    EXPECT_VECTOR3_NEAR(velocityAtReset, (Vector3{0, 0, 0.5f}), 1e-4f) << "velocities are left as they are";
}

TEST(ResetItemsTest, ResettingPutsBackLocalAnglesAndSkipsGoneItems) {
    ResetScene scene;
    scene.plank->SetEulerAngles({0, 200, 0});
    scene.plank->SetPosition({0, 0, 0});
    // The block is first in the list and its entry stays there, so the reset has to pass over a
    // dead item and still reach the plank behind it.
    DestroyImmediate(scene.block->Owner());
    scene.reset->ResetItemsPosition();
    EXPECT_VECTOR3_NEAR(scene.plank->Position(), (Vector3{-1, 0.5f, 0.2f}), 1e-5f);
    EXPECT_VECTOR3_NEAR(scene.plank->LocalEulerAngles(), (Vector3{10, 0, 5}), 1e-3f);
}

}  // namespace
}  // namespace ballpoint
