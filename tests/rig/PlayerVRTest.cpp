/*
 * Builds a small player rig in a test world and checks what PlayerVR does with it: which fingertip
 * it reports, how it reacts to an announced scene load, which parts its switches reach and how its
 * static instance is looked up. Most tests start from Rig, which wires the references first and
 * activates the root last, then call the player or the game state and read the effect from the
 * neighbouring components. Two tests build their own worlds, one to load scenes through the scene
 * manager and one to give tracked hands a simulated XR device. Parameterised tests keep inputs and
 * expected results together in named rows.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"
#include "flow/GameState.h"
#include "handtracking/HandTrackingSystem.h"
#include "rig/HandCollision.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Left and right differ only in the sign of x, while tracked and controller points differ on every
// axis, so picking the wrong hand or the wrong source gives a visible mismatch.
constexpr Vector3 LEFT_TIP{-0.2f, 1.1f, 0.3f};
constexpr Vector3 RIGHT_TIP{0.2f, 1.1f, 0.3f};
constexpr Vector3 TRACKED_LEFT{-0.25f, 1.2f, 0.35f};
constexpr Vector3 TRACKED_RIGHT{0.25f, 1.2f, 0.35f};

// A rig as the scenes author it: anchors with fingertip points and hand models, a hand-tracking
// system, a fader, a UI camera and smooth locomotion somewhere below the root.
struct Rig {
    // Every reference is set while the root is inactive, so whatever the activation at the end
    // triggers finds the rig already complete. New references belong before that last call.
    Rig() {
        // The game state comes first because the player listens to it; it has to exist before the
        // rig is activated.
        gameState = &world.SpawnWith<GameState>("GameState");
        root = &world.Spawn("PlayerRig");
        root->SetActive(false);
        player = &root->AddComponent<PlayerVR>();
        hands = &root->AddComponent<HandTrackingSystem>();
        fader = &root->AddComponent<ScreenFader>();
        SceneObject& head = world.Spawn("CenterEye", &root->GetTransform());
        uiCamera = &world.Spawn("UICamera", &head.GetTransform()).AddComponent<Camera>();
        // This component is never handed to the player. The player has to find it below the root
        // by itself, and a Switches test checks that it did.
        locomotion = &world.Spawn("Controller", &root->GetTransform()).AddComponent<SmoothLocomotion>();
        leftAnchor = &world.Spawn("LeftHandAnchor", &root->GetTransform()).GetTransform();
        rightAnchor = &world.Spawn("RightHandAnchor", &root->GetTransform()).GetTransform();
        leftTip = &world.Spawn("LeftTip", leftAnchor).GetTransform();
        rightTip = &world.Spawn("RightTip", rightAnchor).GetTransform();
        leftTip->SetPosition(LEFT_TIP);
        rightTip->SetPosition(RIGHT_TIP);
        hands->LeftIndexPosition = TRACKED_LEFT;
        hands->RightIndexPosition = TRACKED_RIGHT;
        // These objects are not moved to TRACKED_LEFT and TRACKED_RIGHT. A position answer that
        // matches those constants must therefore come from the index position fields, not from the
        // transforms.
        trackedLeft = &world.Spawn("TrackedLeftTip").GetTransform();
        trackedRight = &world.Spawn("TrackedRightTip").GetTransform();
        hands->LeftIndexTransform = trackedLeft;
        hands->RightIndexTransform = trackedRight;

        player->mainCamera = &head.GetTransform();
        player->uiCamera = uiCamera;
        player->fader = fader;
        player->handTrackingSystem = hands;
        player->leftIndexFingerTip = leftTip;
        player->rightIndexFingerTip = rightTip;
        player->leftHandAnchor = leftAnchor;
        player->rightHandAnchor = rightAnchor;
        root->SetActive(true);
    }

    // The pointers below only refer to objects spawned in this world and own nothing, so they are
    // of no use once the object behind them is destroyed.
    TestWorld world;
    GameState* gameState = nullptr;
    SceneObject* root = nullptr;
    PlayerVR* player = nullptr;
    HandTrackingSystem* hands = nullptr;
    ScreenFader* fader = nullptr;
    Camera* uiCamera = nullptr;
    SmoothLocomotion* locomotion = nullptr;
    Transform* leftAnchor = nullptr;
    Transform* rightAnchor = nullptr;
    Transform* leftTip = nullptr;
    Transform* rightTip = nullptr;
    Transform* trackedLeft = nullptr;
    Transform* trackedRight = nullptr;
};

// The expected side is stored apart from the requested hand because the two are not the same
// question: ControllerHand::None is expected to answer with the right hand.
struct TipRow {
    const char* name;
    bool handTracking;
    ControllerHand hand;
    bool expectLeft;
    // GoogleTest finds this function by argument-dependent lookup and prints the row's name in
    // failure messages instead of the raw bytes of the struct.
    friend void PrintTo(const TipRow& row, std::ostream* out) { *out << row.name; }
};

class FingertipAnswer : public ::testing::TestWithParam<TipRow> {};

TEST_P(FingertipAnswer, ComesFromTrackedBonesOrControllerTipsAndAnyHandButLeftIsTheRight) {
    const TipRow& row = GetParam();
    Rig rig;
    rig.hands->IsHandTracking = row.handTracking;
    // The source is chosen first and the side second. For TrackedNoneAnswersRight, handTracking is
    // true and expectLeft is false, which gives TRACKED_RIGHT here and trackedRight below.
    const Vector3 expected = row.handTracking ? (row.expectLeft ? TRACKED_LEFT : TRACKED_RIGHT)
                                              : (row.expectLeft ? LEFT_TIP : RIGHT_TIP);
    const Transform* expectedTransform = row.handTracking ? (row.expectLeft ? rig.trackedLeft : rig.trackedRight)
                                                          : (row.expectLeft ? rig.leftTip : rig.rightTip);
    const Vector3 position = rig.player->GetIndexTipPosition(row.hand);
    EXPECT_NEAR(position.x, expected.x, 1e-5f);
    EXPECT_NEAR(position.y, expected.y, 1e-5f);
    EXPECT_NEAR(position.z, expected.z, 1e-5f);
    // Compared by address, so an equal position on another object would not pass.
    EXPECT_EQ(rig.player->GetIndexTipTransform(row.hand), expectedTransform);
}

// GoogleTest accepts only letters, digits and underscores in generated test names and needs them
// unique, so row names passed through unchanged must keep to that.
INSTANTIATE_TEST_SUITE_P(Rows, FingertipAnswer,
                         ::testing::Values(TipRow{"ControllerLeft", false, ControllerHand::Left, true},
                                           TipRow{"ControllerRight", false, ControllerHand::Right, false},
                                           TipRow{"ControllerNoneAnswersRight", false, ControllerHand::None, false},
                                           TipRow{"TrackedLeft", true, ControllerHand::Left, true},
                                           TipRow{"TrackedRight", true, ControllerHand::Right, false},
                                           TipRow{"TrackedNoneAnswersRight", true, ControllerHand::None, false}),
                         [](const ::testing::TestParamInfo<TipRow>& row) { return std::string(row.param.name); });

// The controller tip still stands at RIGHT_TIP in this rig. The zero position and null transform
// show that the player does not fall back to it while hand tracking is on.
TEST(Fingertip, TrackedHandsWithoutAnIndexBoneYetGiveTheOriginAndNoTransform) {
    Rig rig;
    rig.hands->IsHandTracking = true;
    rig.hands->RightIndexPosition = Vector3::Zero();
    rig.hands->RightIndexTransform.Reset();
    EXPECT_EQ(rig.player->GetIndexTipPosition(ControllerHand::Right), Vector3::Zero());
    EXPECT_EQ(rig.player->GetIndexTipTransform(ControllerHand::Right), nullptr);
}

struct LoadRow {
    const char* name;
    GameState::State state;
    bool smoothLocomotion;
    float fadeTarget;
    friend void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }
};

class SceneLoadReaction : public ::testing::TestWithParam<LoadRow> {};

TEST_P(SceneLoadReaction, LocomotionOnlyInFreeModeAndTheMenuDimmedWithTheUICameraRefreshed) {
    const LoadRow& row = GetParam();
    Rig rig;
    // Locomotion starts in the opposite of the expected state. The Freemode row starts disabled
    // and the other two start enabled, so each row passes only if the load really switched it.
    rig.locomotion->SetEnabled(!row.smoothLocomotion);
    // Starting from another clear mode makes sure that DepthOnly below was set by the reaction and
    // was not simply there already.
    rig.uiCamera->clearMode = CameraClearMode::SolidColor;
    rig.gameState->OnSceneLoadedFinish(row.state);

    EXPECT_EQ(rig.locomotion->IsEnabled(), row.smoothLocomotion);
    // No frame is stepped after the announcement, so this reads the level that was requested. The
    // visible level would still be on its way.
    EXPECT_FLOAT_EQ(rig.fader->TargetLevel(), row.fadeTarget);
    EXPECT_TRUE(rig.uiCamera->IsEnabled());
    EXPECT_EQ(rig.uiCamera->clearMode, CameraClearMode::DepthOnly);
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneLoadReaction,
                         ::testing::Values(LoadRow{"Menu", GameState::State::Menu, false, 0.97f},
                                           LoadRow{"Level", GameState::State::Level, false, 0},
                                           LoadRow{"Freemode", GameState::State::Freemode, true, 0}),
                         [](const ::testing::TestParamInfo<LoadRow>& row) { return std::string(row.param.name); });

TEST(SceneLoadReaction, ADisabledPlayerNoLongerListens) {
    Rig rig;
    rig.player->SetEnabled(false);
    // Both announcements would leave a trace if they were heard: Freemode would enable this
    // component and Menu would raise the fade target to 0.97. Unchanged values prove that neither
    // got through.
    rig.locomotion->SetEnabled(false);
    rig.gameState->OnSceneLoadedFinish(GameState::State::Freemode);
    EXPECT_FALSE(rig.locomotion->IsEnabled());
    rig.gameState->OnSceneLoadedFinish(GameState::State::Menu);
    EXPECT_FLOAT_EQ(rig.fader->TargetLevel(), 0);
}

// Scenes each carry their own rig; the game state announces every load to the new one.
TEST(SceneLoadReaction, EachLoadedScenesRigReactsToItsOwnLoad) {
    TestWorld world;
    world.SpawnWith<GameState>("GameState");
    ASSERT_NE(GameState::Instance(), nullptr);
    // A scene is loaded by name here: the build list names the scenes and the builder registered
    // under the same name fills each one when it is loaded.
    world.GetEngine().Scenes().SetBuildList({"Menu", "Freemode", "Level1"});
    for (const char* name : {"Menu", "Freemode", "Level1"}) {
        world.GetEngine().Scenes().RegisterBuilder(name, [](Scene&) {
            SceneObject& rig = SceneObject::Create("PlayerRig");
            // Only the fader is assigned. Cameras, hands and fingertips stay unset, so the load
            // reaction has to work with the fader and the locomotion alone.
            PlayerVR& player = rig.AddComponent<PlayerVR>();
            player.fader = &rig.AddComponent<ScreenFader>();
            SceneObject::Create("Locomotion", &rig.GetTransform()).AddComponent<SmoothLocomotion>();
        });
    }
    struct Expected {
        const char* scene;
        bool smoothLocomotion;
        float fadeTarget;
    };
    // The state is not passed in as it is in the row test. It follows from the loaded scene, so
    // this also covers the way from a scene name such as Level1 to the Level behaviour.
    for (const Expected& expected : {Expected{"Menu", false, 0.97f}, Expected{"Freemode", true, 0}, Expected{"Level1", false, 0}}) {
        SCOPED_TRACE(expected.scene);
        // Assertions rather than expectations are used for the load and the instance, because the
        // checks after them dereference the player.
        ASSERT_TRUE(world.GetEngine().Scenes().Load(expected.scene));
        world.Step();
        PlayerVR* player = PlayerVR::Instance();
        ASSERT_NE(player, nullptr);
        // This rules out that the instance is still the player of the scene loaded before.
        EXPECT_EQ(player->Owner().GetScene()->Name(), expected.scene);
        EXPECT_EQ(player->smoothLocomotion->IsEnabled(), expected.smoothLocomotion);
        EXPECT_FLOAT_EQ(player->fader->TargetLevel(), expected.fadeTarget);
    }
}

TEST(Switches, SmoothLocomotionIsTheFirstOneBelowTheRig) {
    Rig rig;
    EXPECT_EQ(rig.player->smoothLocomotion.Get(), rig.locomotion);
    rig.player->SetSmoothLocomotion(false);
    EXPECT_FALSE(rig.locomotion->IsEnabled());
    rig.player->SetSmoothLocomotion(true);
    EXPECT_TRUE(rig.locomotion->IsEnabled());
}

TEST(Switches, HandRenderersAndCollidersReachInactiveHandModelsToo) {
    Rig rig;
    // The hand models are added after the rig became active, so a list of hand parts gathered only
    // at activation would miss them.
    SceneObject& leftModel = rig.world.Spawn("LeftHand", rig.leftAnchor);
    SceneObject& rightModel = rig.world.Spawn("RightHand", rig.rightAnchor);
    MeshRenderer& leftRenderer = leftModel.AddComponent<MeshRenderer>();
    MeshRenderer& rightRenderer = rightModel.AddComponent<MeshRenderer>();
    HandCollision& leftCollision = leftModel.AddComponent<HandCollision>();
    HandCollision& rightCollision = rightModel.AddComponent<HandCollision>();
    // The solid collider sits one level below the hand model and the trigger on the model itself,
    // so the switch has to search the children and then tell the two kinds apart.
    SphereCollider& solid = rig.world.Spawn("Knuckles", &rightModel.GetTransform()).AddComponent<SphereCollider>();
    SphereCollider& trigger = rightModel.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    // A renderer outside both hand anchors serves as the control: it must stay visible when the
    // hands are hidden.
    MeshRenderer& outside = rig.world.Spawn("Table").AddComponent<MeshRenderer>();
    // Only the right model is inactive during the renderer switch, so one call covers an active
    // and an inactive hand.
    rightModel.SetActive(false);

    rig.player->SetHandsRenderers(false);
    EXPECT_FALSE(leftRenderer.IsEnabled());
    EXPECT_FALSE(rightRenderer.IsEnabled());
    EXPECT_TRUE(outside.IsEnabled());
    EXPECT_FALSE(rig.hands->HandTrackingRenderersEnabled());
    rightModel.SetActive(true);
    EXPECT_FALSE(rightRenderer.IsEnabled()) << "it stays hidden once its object comes back";

    rig.player->SetHandsColliders(false);
    EXPECT_FALSE(leftCollision.CollidersEnabled());
    EXPECT_FALSE(rightCollision.CollidersEnabled());
    EXPECT_FALSE(solid.IsEnabled()) << "a hidden hand pushes nothing";
    EXPECT_TRUE(trigger.IsEnabled()) << "only solid colliders are the hand's to switch";
    EXPECT_FALSE(rig.hands->HandTrackingCollidersEnabled());

    rig.player->SetHandsRenderers(true);
    rig.player->SetHandsColliders(true);
    EXPECT_TRUE(leftRenderer.IsEnabled() && rightRenderer.IsEnabled());
    EXPECT_TRUE(leftCollision.CollidersEnabled() && rightCollision.CollidersEnabled());
    EXPECT_TRUE(solid.IsEnabled());
    EXPECT_TRUE(rig.hands->HandTrackingRenderersEnabled() && rig.hands->HandTrackingCollidersEnabled());
}

// The tracked hands' switches reach the renderer on each skeleton's object and the colliders of its
// bone capsules, on both hands.
TEST(Switches, TrackedHandsLoseTheirSkeletonRenderersAndCapsuleColliders) {
    TestWorld world;
    // The simulated device is set up before any hand component exists, and its backend is what
    // later reports both hands as tracked.
    SimulatedXR xr(world.GetEngine());
    SceneObject& rig = world.Spawn("PlayerRig");
    rig.SetActive(false);
    HandTrackingSystem& hands = rig.AddComponent<HandTrackingSystem>();
    std::vector<HandSkeleton*> skeletons;
    std::vector<MeshRenderer*> renderers;
    for (Handedness side : {Handedness::Left, Handedness::Right}) {
        SceneObject& hand = world.Spawn(side == Handedness::Left ? "LeftHand" : "RightHand", &rig.GetTransform());
        TrackedHand& tracked = hand.AddComponent<TrackedHand>();
        tracked.handedness = side;
        HandSkeleton& skeleton = hand.AddComponent<HandSkeleton>();
        skeleton.handedness = side;
        skeletons.push_back(&skeleton);
        renderers.push_back(&hand.AddComponent<MeshRenderer>());
        (side == Handedness::Left ? hands.LeftHand : hands.RightHand) = &tracked;
        xr.backend.SetHandTracked(side, true);
    }
    rig.SetActive(true);
    // The skeletons are given this frame before their capsules are read; the checks after it
    // depend on the capsules being there.
    world.Step();
    // The test assigns only LeftHand and RightHand. The skeleton references are filled in by the
    // system, from the matching side.
    EXPECT_EQ(hands.leftSkele.Get(), skeletons[0]);
    EXPECT_EQ(hands.rightSkele.Get(), skeletons[1]);
    std::vector<CapsuleCollider*> capsules;
    for (HandSkeleton* skeleton : skeletons) {
        // An empty capsule list would let the collider loops below pass without checking anything,
        // so the test stops here instead.
        ASSERT_FALSE(skeleton->Capsules().empty());
        for (const HandSkeletonCapsule& capsule : skeleton->Capsules()) {
            // The colliders are attached by the test itself, after the first frame, so the switch
            // has to find them on the capsule objects when it is called.
            capsules.push_back(&capsule.object->AddComponent<CapsuleCollider>());
        }
    }

    // The system is called directly here, without a PlayerVR, so a failure points to the tracked
    // hands and not to the player's forwarding.
    hands.SetHandTrackingRenderers(false);
    hands.SetHandTrackingColliders(false);
    for (MeshRenderer* renderer : renderers) EXPECT_FALSE(renderer->IsEnabled());
    for (CapsuleCollider* capsule : capsules) EXPECT_FALSE(capsule->IsEnabled());
    hands.SetHandTrackingRenderers(true);
    hands.SetHandTrackingColliders(true);
    for (MeshRenderer* renderer : renderers) EXPECT_TRUE(renderer->IsEnabled());
    for (CapsuleCollider* capsule : capsules) EXPECT_TRUE(capsule->IsEnabled());
}

TEST(Instance, IsFoundInTheSceneAndFoundAgainAfterItsRigIsGone) {
    Rig rig;
    EXPECT_EQ(PlayerVR::Instance(), rig.player);
    Destroy(*rig.root);
    // The lookup is repeated only after a frame, by which time the destroyed rig is gone. From
    // here on rig.player and the other pointers into that rig must not be used.
    rig.world.Step();
    EXPECT_EQ(PlayerVR::Instance(), nullptr);
    PlayerVR& next = rig.world.SpawnWith<PlayerVR>("NextRig");
    // The previous lookup came back empty, and that result must not stick: a player added later
    // has to be found.
    EXPECT_EQ(PlayerVR::Instance(), &next);
}

}  // namespace
}  // namespace ballpoint
