/*
 * Checks that the drawing hint shows the model matching the way of playing and turns itself off
 * once something has been drawn. Each test builds a HintScene, which wires the hand-tracking
 * system, the manager and the hint into one world. The tests then act from outside, through
 * OnHandTrackingChange, SetDrawedSomething and world steps, and read the active flags and the
 * animation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawAnimation.h"
#include "engine/render/Animation.h"
#include "handtracking/HandTrackingSystem.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A scene with a manager, the hand-tracking system and the hint with its two models.
struct HintScene {
    explicit HintScene(bool handTracking) {
        hands = &world.SpawnWith<HandTrackingSystem>("HandTracking");
        hands->IsHandTracking = handTracking;
        manager = &world.SpawnWith<DrawAndGrabManager>("DrawManager");
        SceneObject& hintObject = world.Spawn("Hint");
        // Inactive while the clip and both models are attached, so the hint finds them set when it
        // is switched on at the end.
        hintObject.SetActive(false);
        hint = &hintObject.AddComponent<DrawAnimation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->tracks.push_back({"", AnimatedProperty::LocalPosition, {{0, Vector3::Zero()}, {1, Vector3::Up()}}});
        animation = &hintObject.AddComponent<Animation>(clip);
        // With automatic play off, a playing animation means that it was started on purpose, which
        // PlaysWhenEnabled relies on.
        animation->playAutomatically = false;
        handModel = &world.Spawn("HandModel", &hintObject.GetTransform());
        controllerModel = &world.Spawn("ControllerModel", &hintObject.GetTransform());
        hint->handTrackingModel = handModel;
        hint->controllersModel = controllerModel;
        hintObject.SetActive(true);
    }

    TestWorld world;
    HandTrackingSystem* hands = nullptr;
    DrawAndGrabManager* manager = nullptr;
    DrawAnimation* hint = nullptr;
    Animation* animation = nullptr;
    SceneObject* handModel = nullptr;
    SceneObject* controllerModel = nullptr;
};

TEST(DrawAnimation, ShowsTheModelOfTheWayOfPlayingAndFollowsSwitches) {
    for (const bool handTracking : {false, true}) {
        SCOPED_TRACE(handTracking ? "tracked hands" : "controllers");
        HintScene scene(handTracking);
        // The scene never assigns drawManager, so a match shows that the hint picked up the
        // manager by itself.
        EXPECT_EQ(scene.hint->drawManager.Get(), scene.manager);
        EXPECT_EQ(scene.handModel->ActiveSelf(), handTracking);
        EXPECT_EQ(scene.controllerModel->ActiveSelf(), !handTracking);

        scene.hands->OnHandTrackingChange(!handTracking);
        EXPECT_EQ(scene.handModel->ActiveSelf(), !handTracking);
        EXPECT_EQ(scene.controllerModel->ActiveSelf(), handTracking);
    }
}

TEST(DrawAnimation, PlaysWhenEnabledAndSwitchesItselfOffOnceSomethingIsDrawn) {
    HintScene scene(false);
    scene.world.Step(3);
    EXPECT_TRUE(scene.animation->IsPlaying());
    EXPECT_TRUE(scene.hint->Owner().ActiveSelf());

    scene.manager->SetDrawedSomething(true);
    scene.world.Step();
    EXPECT_FALSE(scene.hint->Owner().ActiveSelf());

    // The hint started with controllers, so a listening hint would now switch HandModel on.
    // ActiveSelf is the model's own flag, so the inactive parent does not hide such a change.
    scene.hands->OnHandTrackingChange(true);
    EXPECT_FALSE(scene.handModel->ActiveSelf()) << "a switched-off hint no longer listens";
}

}  // namespace
}  // namespace ballpoint
