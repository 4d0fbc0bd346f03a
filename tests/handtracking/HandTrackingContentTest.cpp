/*
 * Loads a whole tracked-hand rig from scene text and checks that the references written there work
 * in a running scene. The text goes through a content library into a scene builder, the engine
 * loads that scene, and a simulated headset then feeds it hands. One test walks through the states
 * in order: controllers first, then tracked hands, then a pinch, then grab poses. Later steps
 * build on earlier ones, since the scene, the hand positions and the pinch strength carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/TextLabel.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/HandTrackingSystem.h"
#include "handtracking/PlayerTeleportHandTracking.h"
#include "handtracking/TextSwitcherHandTracking.h"
#include "interaction/Grabber.h"
#include "interaction/VelocityTracker.h"
#include "rig/PlayerVR.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// The tracked-hand part of a rig as content authors it: the tracked hands under the tracking space,
// each carrying its pinch grabber at the open hand's index tip, the hand-tracking system with the
// shipped grab poses, the pose teleport and a hint that says how to draw.
constexpr const char* RIG = R"({"objects": [
  {"name": "PlayerRig", "id": "rig", "components": [
    {"type": "PlayerVR", "fields": {"mainCamera": {"ref": "head"},
      "handTrackingSystem": {"ref": "rig", "component": "HandTrackingSystem"}}},
    {"type": "HandTrackingSystem", "fields": {
      "LeftHand": {"ref": "leftTracked"}, "RightHand": {"ref": "rightTracked"},
      "LeftGrabber": {"ref": "leftPinch", "component": "Grabber"},
      "RightGrabber": {"ref": "rightPinch", "component": "Grabber"},
      "LeftModelHolder": {"ref": "leftModels"}, "RightModelHolder": {"ref": "rightModels"},
      "leftGrabPose": "data/poses/LeftGrab.json", "rightGrabPose": "data/poses/RightGrab.json"}},
    {"type": "PlayerTeleportHandTracking", "enabled": false, "fields": {"teleportEnabled": true,
      "teleportPoseKeyDown": "data/poses/TeleportKeyDown.json", "teleportPoseKeyUp": "data/poses/TeleportKeyUp.json"}}
  ], "children": [
    {"name": "TrackingSpace", "children": [
      {"name": "Head", "id": "head", "position": [0, 1.5, 0]},
      {"name": "LeftControllerModels", "id": "leftModels"},
      {"name": "RightControllerModels", "id": "rightModels"},
      {"name": "LeftTrackedHand", "layer": "HandColliders", "components": [
        {"type": "TrackedHand", "id": "leftTracked", "fields": {"handedness": "Left"}},
        {"type": "HandSkeleton", "fields": {"handedness": "Left"}}
      ], "children": [
        {"prefab": "prefabs/HandGrabber.json", "name": "LeftPinchGrabber", "id": "leftPinch",
         "position": [0.03, 0, 0.175], "overrides": {"": {"components": {
           "Grabber": {"HandSide": "Left"},
           "VelocityTracker": {"controllerHand": "Left", "trackingType": "PerFrame"}}}}}
      ]},
      {"name": "RightTrackedHand", "layer": "HandColliders", "components": [
        {"type": "TrackedHand", "id": "rightTracked", "fields": {"handedness": "Right"}},
        {"type": "HandSkeleton", "fields": {"handedness": "Right"}}
      ], "children": [
        {"prefab": "prefabs/HandGrabber.json", "name": "RightPinchGrabber", "id": "rightPinch",
         "position": [-0.03, 0, 0.175], "overrides": {"": {"components": {
           "Grabber": {"HandSide": "Right"},
           "VelocityTracker": {"controllerHand": "Right", "trackingType": "PerFrame"}}}}}
      ]}
    ]}
  ]},
  {"name": "DrawHint", "components": [
    {"type": "TextLabel", "id": "hintText"},
    {"type": "TextSwitcherHandTracking", "fields": {"tmpText": {"ref": "hintText"},
      "handTrackingText": "PINCH TO DRAW", "controllersText": "TRIGGER TO DRAW"}}
  ]}
]})";

// The components are looked up after the scene has loaded and run, because the test creates none
// of them itself: they come from the scene text. State is then changed on the simulated backend
// between steps, and the expectations read what the following frames made of it.
TEST(HandTrackingContent, AnAuthoredRigFindsItsHandsFollowsTheTipsAndGrabsByPinch) {
    TestWorld world;
    world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
    SimulatedXR xr(world.GetEngine());
    ContentLibrary library(DefaultContentRoot());
    world.GetEngine().Scenes().SetBuildList({"Hands"});
    // The builder runs when the scene is loaded and holds the library by reference, so the library
    // has to outlive the load. A failed ASSERT_TRUE in here returns from the lambda alone, and the
    // test body goes on to its own checks.
    world.GetEngine().Scenes().RegisterBuilder("Hands", [&library](Scene& scene) {
        auto loaded = library.LoadSceneText(RIG, "content/scenes/Hands.json", scene);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    });
    ASSERT_TRUE(world.GetEngine().Scenes().Load("Hands"));
    world.Step(2);
    HandTrackingSystem* hands = HandTrackingSystem::Instance();
    ASSERT_NE(hands, nullptr);
    ASSERT_TRUE(hands->leftSkele && hands->rightSkele) << "the skeletons are found beside the tracked hands";
    ASSERT_TRUE(hands->leftGrabPose && hands->rightGrabPose);
    // The teleport is authored with enabled set to false. Its two poses are expected to be loaded
    // all the same.
    const PlayerTeleportHandTracking* teleport = FindFirst<PlayerTeleportHandTracking>(true);
    ASSERT_NE(teleport, nullptr);
    EXPECT_TRUE(teleport->teleportPoseKeyDown && teleport->teleportPoseKeyUp);
    const TextLabel* hint = FindFirst<TextLabel>();
    ASSERT_NE(hint, nullptr);
    // Hands are not in use yet, so the hint shows the controller text and the pinch grabber is
    // switched off.
    EXPECT_EQ(hint->Text(), "TRIGGER TO DRAW");
    EXPECT_FALSE(hands->RightGrabber->Owner().ActiveSelf());

    for (const Handedness side : {Handedness::Left, Handedness::Right}) {
        xr.backend.SetHandTracked(side, true);
        // Seen from the head at (0, 1.5, 0), the right hand lies at (0.2, -0.2, 0.3), about 43
        // degrees off straight ahead. That is well inside the view cone of about 72 degrees,
        // outside which a hand is not counted.
        xr.backend.Hand(side).rootPosition = {side == Handedness::Left ? -0.2f : 0.2f, 1.3f, 0.3f};
    }
    // The active controller is set after both hands are tracked and placed, so the first frame in
    // hand mode already has two hands to read.
    xr.backend.State().runtime.activeController = RuntimeController::Hands;
    world.Step(2);
    EXPECT_TRUE(hands->IsHandTracking);
    EXPECT_EQ(hint->Text(), "PINCH TO DRAW");
    EXPECT_FALSE(hands->LeftModelHolder->Owner().ActiveSelf());
    Grabber& right = *hands->RightGrabber;
    EXPECT_TRUE(right.Owner().ActiveSelf());
    // The authored offset, 0.175 ahead of the hand, is just a starting place: in hand mode the
    // system puts the grabber on the measured fingertip.
    EXPECT_TRUE(Vector3::Approximately(right.GetTransform().Position(), hands->RightIndexPosition, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(hands->LeftGrabber->GetTransform().Position(), hands->LeftIndexPosition, 1e-4f));
    EXPECT_EQ(right.GetComponent<VelocityTracker>()->trackingType, VelocityTrackingType::PerFrame);

    // 0.9 is above the grab bound of 0.6, so one frame is enough to force the grab.
    xr.backend.Hand(Handedness::Right).fingerPinchStrength[1] = 0.9f;
    world.Step();
    EXPECT_TRUE(right.ForceGrab);
    // From here the grab poses decide instead of the pinch. The right hand keeps its strength of
    // 0.9, so the release expected of it below shows that the pinch no longer has a say.
    hands->useGrabPose = true;
    hands->DoPinchToGrab = false;
    xr.backend.PoseHand(Handedness::Left, DesktopEmulatorBackend::FIST);
    world.Step();
    EXPECT_TRUE(hands->LeftGrabber->ForceGrab) << "the shipped left grab pose, on the authored left hand";
    EXPECT_TRUE(right.ForceRelease) << "the open right hand does not show its grab pose";
}

}  // namespace
}  // namespace ballpoint
