/*
 * Loads shipped scenes with tracked hands instead of controllers and checks what the player's rig,
 * buttons and teleport make of them. Most tests build a BareHands, which wires a simulated
 * backend, a session and a scripted player together, loads a scene and looks up the rig; the last
 * one drives the desktop emulator instead. A test changes the hands through the player or the
 * backend's state, lets frames run, and then reads the scene's objects. The current level is a
 * static that outlives a session, so it is cleared before each new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/TrackedHand.h"
#include "flow/LevelManager.h"
#include "handtracking/HandSkeletonMesh.h"
#include "handtracking/HandTrackingSystem.h"
#include "handtracking/PlayerTeleportHandTracking.h"
#include "handtracking/TextSwitcherHandTracking.h"
#include "handtracking/TrackedFingertip.h"
#include "interaction/Grabber.h"
#include "interaction/VelocityTracker.h"
#include "rig/LocomotionManager.h"
#include "rig/PlayerVR.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/TrackedHandPlayer.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"

namespace ballpoint {
namespace {

// The frame count that the waits, moves and timeouts below are given in; SECOND / 2 is half as
// many frames.
constexpr int SECOND = TrackedHandPlayer::SECOND;

// A shipped scene played with bare hands: the scripted headset tracks both hands from the first
// frame on and no controller is held.
struct BareHands {
    // The steps depend on each other: the static level is cleared before a session exists, the
    // player is attached before the scene loads, and the rig is looked up only after the scene has
    // run. A failed load does not throw; it leaves loaded false for the test to assert on.
    explicit BareHands(const std::string& scene) {
        LevelManager::currentLevel.reset();
        // The session takes ownership of the backend, so the plain pointer has to be fetched
        // before the move empties owned.
        auto owned = std::make_unique<SimulatedBackend>();
        backend = owned.get();
        session = std::make_unique<LevelSession>(std::move(owned));
        // Made before Load, so that the hands are already tracked when the scene runs its first
        // frame and the rig does not start out with controllers.
        player = std::make_unique<TrackedHandPlayer>(*session, TrackedHandPlayer::OnSimulatedBackend(*backend));
        loaded = session->Load(scene);
        // Runs two frames before the rig is read, so the checks see the scene after it has begun
        // to update.
        player->Wait(2);
        rig = PlayerVR::Instance();
        // Stays null when the scene has no rig, instead of dereferencing a null instance.
        hands = rig ? rig->handTrackingSystem.Get() : nullptr;
    }

    // Needs hands to be set, as it is dereferenced unchecked. The result can be null if the system
    // has no skeleton for that side.
    HandSkeleton* Skeleton(Handedness side) const {
        return (side == Handedness::Left ? hands->leftSkele : hands->rightSkele).Get();
    }
    // Needs a skeleton on that side. A test that depends on the bone checks the result for null
    // itself.
    Transform* IndexTip(Handedness side) const { return Skeleton(side)->Bone(HandBone::INDEX_TIP); }

    // Declared before the player, which is built on *session: members are destroyed in reverse
    // order, so the player goes first and never outlives its session.
    std::unique_ptr<LevelSession> session;
    // Not owned: it points into the session's backend and is valid only as long as the session
    // lives.
    SimulatedBackend* backend = nullptr;
    std::unique_ptr<TrackedHandPlayer> player;
    // The result of Load, asserted first by the tests, since the pointers below mean nothing
    // without a scene.
    bool loaded = false;
    PlayerVR* rig = nullptr;
    HandTrackingSystem* hands = nullptr;
};

// Lets a test run the same checks on both hands; the loops pick the left or right member by
// comparing with Handedness::Left.
constexpr Handedness SIDES[] = {Handedness::Left, Handedness::Right};

// Labels a loop pass in SCOPED_TRACE, so that a failure tells which hand it was on.
const char* Name(Handedness side) { return side == Handedness::Left ? "left" : "right"; }

// The rig's own hands are what the game plays with: their skeletons, their pinch grabbers on the
// index tips, the tracked index tips for the player's fingertips; the controller models are put
// away while the controller anchors (and what lives on them) stay; and all of it comes back when
// the controllers are picked up.
TEST(TrackedHandsContentTest, TheRigPlaysWithItsTrackedHandsUntilTheControllersArePickedUp) {
    // Two phases on one scene: first the state with tracked hands, then the same objects again
    // after the backend has switched to controllers.
    BareHands level("Level1");
    ASSERT_TRUE(level.loaded);
    ASSERT_TRUE(level.rig && level.hands);
    HandTrackingSystem& hands = *level.hands;
    EXPECT_TRUE(hands.IsHandTracking);
    ASSERT_TRUE(hands.leftGrabPose && hands.rightGrabPose);
    EXPECT_FALSE(hands.useGrabPose) << "a fist does not grab";
    const TextSwitcherHandTracking* hint = FindFirst<TextSwitcherHandTracking>();
    // Both are needed below: the label's text is compared with the hint's own two strings, once in
    // each phase, so the wording can change without breaking the test.
    ASSERT_TRUE(hint && hint->tmpText);
    EXPECT_EQ(hint->tmpText->Text(), hint->handTrackingText);
    for (const Handedness side : SIDES) {
        SCOPED_TRACE(Name(side));
        const bool left = side == Handedness::Left;
        // The rig and the grabbers name sides by ControllerHand, the tracking system by
        // Handedness, so both values are kept for the pass.
        const ControllerHand hand = left ? ControllerHand::Left : ControllerHand::Right;
        const TrackedHand* tracked = (left ? hands.LeftHand : hands.RightHand).Get();
        ASSERT_NE(tracked, nullptr);
        EXPECT_EQ(tracked->handedness, side);
        EXPECT_EQ(tracked->Owner().Layer(), Layers::HAND_COLLIDERS);
        ASSERT_NE(level.Skeleton(side), nullptr);
        ASSERT_TRUE(level.Skeleton(side)->IsInitialized());
        const Transform* tip = level.IndexTip(side);
        ASSERT_NE(tip, nullptr);
        // Compares the transforms themselves, not just their places: a controller fingertip that
        // happened to be at the same point would not pass.
        EXPECT_EQ(level.rig->GetIndexTipTransform(hand), tip) << "the player's fingertip is the tracked one";
        EXPECT_EQ(level.rig->GetIndexTipPosition(hand), tip->Position());

        const Grabber* pinch = (left ? hands.LeftGrabber : hands.RightGrabber).Get();
        ASSERT_NE(pinch, nullptr);
        EXPECT_TRUE(pinch->Owner().ActiveInHierarchy());
        EXPECT_EQ(pinch->HandSide, hand);
        // A tolerance is allowed here, unlike for the fingertip above, because the grabber is an
        // object of its own that is brought to the tip.
        EXPECT_TRUE(Vector3::Approximately(pinch->GetTransform().Position(), tip->Position(), 1e-5f))
            << "the pinch grabs at the index tip";
        const VelocityTracker* velocity = pinch->GetComponent<VelocityTracker>();
        ASSERT_NE(velocity, nullptr);
        EXPECT_EQ(velocity->controllerHand, hand);
        EXPECT_EQ(velocity->trackingType, VelocityTrackingType::PerFrame);

        const Transform* holder = (left ? hands.LeftModelHolder : hands.RightModelHolder).Get();
        const Transform* anchor = (left ? level.rig->leftHandAnchor : level.rig->rightHandAnchor).Get();
        ASSERT_TRUE(holder && anchor);
        // ActiveSelf shows that the holder itself was switched off, not merely hidden by an
        // inactive parent.
        EXPECT_FALSE(holder->Owner().ActiveSelf()) << "the controller models are put away";
        EXPECT_EQ(holder->Parent(), anchor);
        const Transform* controllerTip = (left ? level.rig->leftIndexFingerTip : level.rig->rightIndexFingerTip).Get();
        ASSERT_NE(controllerTip, nullptr);
        // Being below the holder, the controller's fingertip becomes inactive along with it, so it
        // cannot act beside the tracked one.
        EXPECT_TRUE(controllerTip->IsChildOf(*holder)) << "the controller's fingertip goes with its model";
        // The holder is a child of the anchor, so switching the holder off leaves the anchor and
        // its other children active.
        EXPECT_TRUE(anchor->Owner().ActiveInHierarchy()) << "the anchor, its grabber and teleport point stay";
        EXPECT_EQ(anchor->Position(), tracked->GetTransform().Position()) << "and follow the tracked hand";
    }
    const PlayerTeleportHandTracking* teleport = level.rig->GetComponent<PlayerTeleportHandTracking>();
    ASSERT_NE(teleport, nullptr);
    EXPECT_TRUE(teleport->teleportEnabled);
    EXPECT_TRUE(teleport->teleportPoseKeyDown && teleport->teleportPoseKeyUp);
    // The locomotion manager must refer to this very component, or it would switch some other
    // teleport on and off.
    EXPECT_EQ(level.rig->GetComponent<LocomotionManager>()->teleport.Get(), teleport);

    // The controllers picked up, the hands put down.
    level.backend->AddController(Handedness::Left, "Oculus Touch Controller - Left", "Oculus");
    level.backend->AddController(Handedness::Right, "Oculus Touch Controller - Right", "Oculus");
    // The runtime's state has to agree with the devices: the active controller, the hand tracking
    // flag and the tracked state of each hand are all changed before the next frame runs.
    level.backend->State().runtime.activeController = RuntimeController::Touch;
    level.backend->State().runtime.handTrackingEnabled = false;
    for (const Handedness side : SIDES) level.backend->SetHandTracked(side, false);
    // Gives the rig two frames to notice the change; all checks after this line are about the
    // controller phase.
    level.session->World().Step(2);
    EXPECT_FALSE(hands.IsHandTracking);
    EXPECT_EQ(hint->tmpText->Text(), hint->controllersText);
    for (const Handedness side : SIDES) {
        SCOPED_TRACE(Name(side));
        const bool left = side == Handedness::Left;
        EXPECT_TRUE((left ? hands.LeftModelHolder : hands.RightModelHolder)->Owner().ActiveSelf());
        EXPECT_FALSE((left ? hands.LeftGrabber : hands.RightGrabber)->Owner().ActiveSelf());
        // The same query that gave the tracked tip in the first phase must now give the
        // controller's fingertip.
        EXPECT_EQ(level.rig->GetIndexTipTransform(left ? ControllerHand::Left : ControllerHand::Right),
                  (left ? level.rig->leftIndexFingerTip : level.rig->rightIndexFingerTip).Get());
        const HandSkeletonMesh* drawn = level.Skeleton(side)->GetComponent<HandSkeletonMesh>();
        ASSERT_NE(drawn, nullptr);
        // The skeleton and its mesh component still exist; it is the mesh that has become empty.
        EXPECT_EQ(drawn->GetMesh()->TriangleCount(), 0u) << "hands put down are not drawn";
    }
}

// In the menu the hands are drawn by the camera that draws over the dimmed view, with their bones
// showing, and the tracked fingertip pushes the menu's buttons.
TEST(TrackedHandsContentTest, InTheMenuTheTrackedHandsShowOverTheDimmedViewAndPushItsButtons) {
    BareHands menu("Menu");
    ASSERT_TRUE(menu.loaded);
    ASSERT_TRUE(menu.rig && menu.hands);
    for (const Handedness side : SIDES) {
        SCOPED_TRACE(Name(side));
        const HandSkeleton* skeleton = menu.Skeleton(side);
        ASSERT_NE(skeleton, nullptr);
        const MeshRenderer* renderer = skeleton->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The list holds references to the base Renderer, so the search compares the plain
        // pointers behind them.
        EXPECT_NE(std::find_if(menu.rig->handRenderers.begin(), menu.rig->handRenderers.end(),
                               [&](const Ref<Renderer>& listed) { return listed.Get() == renderer; }),
                  menu.rig->handRenderers.end())
            << "the player lists the tracked hand's renderer among the hand renderers";
        EXPECT_EQ(renderer->Owner().Layer(), Layers::UI);
        EXPECT_TRUE(renderer->IsEnabled());
        ASSERT_NE(renderer->GetMesh(), nullptr);
        EXPECT_GT(renderer->GetMesh()->TriangleCount(), 0u) << "the bones are drawn";
        // Drawn triangles alone could be anywhere; the index tip lying within the world bounds
        // ties the mesh to the hand's actual place.
        EXPECT_TRUE(renderer->WorldBounds().Contains(menu.IndexTip(side)->Position()));
        const TrackedFingertip* fingertip = skeleton->GetComponent<TrackedFingertip>();
        ASSERT_TRUE(fingertip && fingertip->Trigger());
        // The drawn hand is on the UI layer while its trigger is on the collider layer, so the two
        // are on separate objects and moving one to another layer must not take the other along.
        EXPECT_EQ(fingertip->Trigger()->Owner().Layer(), Layers::HAND_COLLIDERS) << "the fingertip stays a hand collider";
    }

    // Held by Ref rather than as a plain pointer, so that the wait below can check in each frame
    // that the menu still exists.
    const Ref<MenuUI> ui(FindFirst<MenuUI>());
    ASSERT_TRUE(ui && ui->levelModeButton && ui->levelModePanel);
    menu.player->Press(*ui->levelModeButton);
    // The panel opens some frames after the push, so it is polled for up to a second instead of
    // being checked at once.
    EXPECT_TRUE(menu.player->WaitUntil([&] { return ui && ui->levelModePanel->ActiveInHierarchy(); }, SECOND))
        << "the tracked fingertip pushed LEVELS";
}

// Only the index tip pushes: held beside a button at its height, the rest of the hand and its pinch
// grabber's reach press nothing, while the tip pushed into it does.
TEST(TrackedHandsContentTest, OnlyTheTrackedIndexTipPushesAButton) {
    BareHands level("Level1");
    ASSERT_TRUE(level.loaded);
    DrawAndGrabManager* drawing = LevelManager::Instance()->drawManager.Get();
    ASSERT_TRUE(drawing && drawing->drawingShapeButton && drawing->drawingShapeText);
    HoverButton& shape = *drawing->drawingShapeButton;
    // The label shows whether SHAPE was pushed: it must stay the same in the first half of the
    // test and differ after the second.
    const std::string before = drawing->drawingShapeText->Text();
    // Read once while the button is at rest, as the cap moves when pushed; all the targets below
    // are offsets from this point.
    const Vector3 cap = shape.movingPart->Position();

    // With the pinch grabber at the tip, this offset puts it about 0.035 from the cap (the root of
    // 0.035² + 0.005²), inside the 0.05 checked below. Without that check the test could pass
    // merely because the hand was too far off.
    level.player->MoveTipTo(cap + Vector3{0.035f, 0.005f, 0}, SECOND);
    const Grabber* pinch = level.hands->RightGrabber.Get();
    ASSERT_NE(pinch, nullptr);
    EXPECT_LT(Vector3::Distance(pinch->GetTransform().Position(), cap), 0.05f) << "the pinch grabber's reach is on it";
    // Lowers the hand by 0.02 but keeps it 0.035 to the side, so the tip passes beside the cap
    // instead of onto it.
    level.player->MoveTipTo(cap + Vector3{0.035f, -0.015f, 0}, SECOND / 2);
    // A full second leaves time for a late or slow reaction before the button is found untouched.
    level.player->Wait(SECOND);
    EXPECT_FALSE(shape.hovering) << "nothing but the fingertip touches a button";
    EXPECT_EQ(drawing->drawingShapeText->Text(), before);

    // Goes up and over the cap first, so that the push that follows comes from above and not
    // sideways from the last position.
    level.player->MoveTipTo(cap + Vector3{0, 0.06f, 0}, SECOND / 2);
    level.player->Press(shape);
    level.player->Wait(SECOND / 2);
    EXPECT_NE(drawing->drawingShapeText->Text(), before) << "the fingertip pushed SHAPE";
}

// Free mode's teleport answers the left hand's poses: the key-down pose shows the arc from the
// tracked hand, the key-up pose takes the player there.
TEST(TrackedHandsContentTest, FreeModeTeleportsByTheLeftHandsPoses) {
    BareHands freemode("Freemode");
    ASSERT_TRUE(freemode.loaded);
    PlayerTeleport* teleport = freemode.rig->GetComponent<PlayerTeleport>();
    ASSERT_NE(teleport, nullptr);
    // Teleporting is checked only after a second of play, not right after loading.
    freemode.player->Wait(SECOND);
    ASSERT_TRUE(teleport->IsEnabled()) << "free mode teleports";
    int teleported = 0;
    // Counts landings rather than noting that one happened, so that a pose which teleports twice
    // fails the test. The count is captured by reference and must outlive the subscription, hence
    // the order of the two declarations.
    Subscription landed = PlayerTeleport::OnAfterTeleport.Subscribe([&] { ++teleported; });
    const Vector3 feetBefore = freemode.rig->GetTransform().Position();

    // The left hand ahead, pointing forward and down at the floor.
    TrackedHandState& left = freemode.backend->Hand(Handedness::Left);
    // State() is not needed here: Hand gives a reference to the simulated hand, so the writes take
    // effect in the frames that follow.
    left.rootPosition = {-0.2f, 1.2f, 0.3f};
    left.rootRotation = Quaternion::Euler(-10, 0, 0);
    // This pose only aims. The checks before the next pose therefore look at the arc and not at
    // the player's place.
    freemode.backend->PoseHand(Handedness::Left, DesktopEmulatorBackend::POINT_THUMB_UP);
    freemode.player->Wait(SECOND / 2);
    ASSERT_TRUE(teleport->TeleportLine);
    EXPECT_TRUE(teleport->TeleportLine->IsEnabled()) << "the key-down pose aims";
    // Asserted, since front() on an empty list is undefined.
    ASSERT_FALSE(teleport->TeleportLine->Positions().empty());
    EXPECT_LT(Vector3::Distance(teleport->TeleportLine->Positions().front(),
                                freemode.Skeleton(Handedness::Left)->GetTransform().Position()),
              0.1f)
        << "from the tracked hand";
    // The arc must have found a valid place before the pose is released, otherwise the lack of a
    // landing below would be hard to explain.
    EXPECT_TRUE(teleport->validTeleport);

    freemode.backend->PoseHand(Handedness::Left, DesktopEmulatorBackend::POINT_THUMB_DOWN);
    freemode.player->Wait(SECOND);
    EXPECT_EQ(teleported, 1) << "the key-up pose teleports";
    // An event alone does not prove a move, so the rig must also have gone further than 0.5 from
    // where it stood.
    EXPECT_GT(Vector3::Distance(freemode.rig->GetTransform().Position(), feetBefore), 0.5f);
}

// The desktop emulator's tracked hands (H) show their bones, with the tracked index tip under the
// cursor where the fingertip of a controller would be.
TEST(TrackedHandsContentTest, TheDesktopEmulatorsTrackedHandsShowTheirBones) {
    // Does not use BareHands, since the hands come from the desktop emulator here and are switched
    // on by a key after the scene has started with controllers.
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    DesktopEmulatorBackend& emulator = desktop.emulator;
    ASSERT_TRUE(desktop.session.Load("Level1"));
    DesktopPlayer player(desktop.session, emulator);
    player.Wait(2);
    // Taps the switch action as a player would, then runs a frame so that the rig sees the new
    // input before it is checked.
    player.Tap(DesktopAction::SwitchControllersAndHands);
    player.Wait(1);
    ASSERT_TRUE(emulator.UsesTrackedHands());

    PlayerVR* rig = PlayerVR::Instance();
    ASSERT_TRUE(rig && rig->handTrackingSystem);
    const HandTrackingSystem& hands = *rig->handTrackingSystem;
    ASSERT_TRUE(hands.IsHandTracking);
    // The emulator gives its fingertip in tracking space. The camera's parent is that space's
    // place in the world, so its transform makes the point comparable with the rig's world
    // position.
    const Transform* space = rig->mainCamera->Parent();
    for (const Handedness side : SIDES) {
        SCOPED_TRACE(Name(side));
        const HandSkeleton* skeleton = (side == Handedness::Left ? hands.leftSkele : hands.rightSkele).Get();
        ASSERT_NE(skeleton, nullptr);
        const HandSkeletonMesh* drawn = skeleton->GetComponent<HandSkeletonMesh>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_GT(drawn->CapsuleCount(), 20);
        const MeshRenderer* renderer = skeleton->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->IsActiveAndEnabled());
        const Vector3 cursorPoint = space->TransformPoint(emulator.FingertipPosition(side));
        const Vector3 tip = rig->GetIndexTipPosition(side == Handedness::Left ? ControllerHand::Left : ControllerHand::Right);
        // Compares two separate paths to the same point: the emulator's cursor and the tip bone of
        // the posed skeleton.
        EXPECT_LT(Vector3::Distance(tip, cursorPoint), 1e-3f);
        EXPECT_TRUE(renderer->WorldBounds().Contains(tip));
    }
}

}  // namespace
}  // namespace ballpoint
