/*
 * Loads the first level with simulated controllers and checks the player's hands from input to
 * picture. HandsInLevel builds the session and finds each hand by way of the player's anchors; the
 * tests then write buttons or axes to the simulated device, step the world and read back models,
 * colliders, the fingertip trigger and the saved setting. Input has no effect on the scene until
 * the world is stepped, so each change is followed by a step before anything is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/HandModel.h"
#include "engine/settings/SettingsStore.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "flow/LevelManager.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "rig/HandController.h"
#include "rig/HandModelSelector.h"
#include "rig/PlayerVR.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {
namespace {

// The shipped rig in the first level, with a headset and both controllers, as the executable
// loads it.
struct HandsInLevel {
    HandsInLevel() {
        // The current level is static and outlives a test, so it is cleared before the load;
        // otherwise a level set by an earlier test would carry over.
        LevelManager::currentLevel.reset();
        auto owned = std::make_unique<SimulatedBackend>();
        // The raw pointer is taken before ownership moves into the session, and is good only as
        // long as the session lives.
        backend = owned.get();
        session = std::make_unique<LevelSession>(std::move(owned));
        // The position passed here is the left controller's; the call returns the right one's id,
        // which the next line uses to place it as a mirror image, 0.15 to the other side.
        right = ConnectScriptedDevices(*backend, {-0.15f, 1.25f, 0.3f});
        backend->Device(right).Set(XRUsage::DevicePosition, Vector3{0.15f, 1.25f, 0.3f});
        loaded = session->Load("Level1");
        session->World().Step(2);
        // Looked up only after the load and two frames, since the player belongs to the loaded
        // scene. It may be null, and the first test checks for that.
        player = PlayerVR::Instance();
    }
    // Starts from the player's anchor for that side, so a hand hung under the wrong anchor is
    // caught when its grabber's side is compared. Needs a non-null player; gives null when the
    // anchor is unset.
    HandController* Hand(ControllerHand side) const {
        const Transform* anchor = (side == ControllerHand::Left ? player->leftHandAnchor : player->rightHandAnchor).Get();
        return anchor ? anchor->Owner().GetComponentInChildren<HandController>() : nullptr;
    }
    // The hand model on show below that hand.
    HandModel* Shown(ControllerHand side) const {
        const HandController* hand = Hand(side);
        return hand ? hand->Owner().GetComponentInChildren<HandModel>() : nullptr;
    }

    std::unique_ptr<LevelSession> session;
    SimulatedBackend* backend = nullptr;
    std::uint32_t right = 0;
    bool loaded = false;
    PlayerVR* player = nullptr;
};

constexpr ControllerHand SIDES[] = {ControllerHand::Left, ControllerHand::Right};

TEST(ControllerHandsContentTest, EachHandShowsOneAnimatedHandModel) {
    HandsInLevel level;
    ASSERT_TRUE(level.loaded);
    ASSERT_NE(level.player, nullptr);
    for (ControllerHand side : SIDES) {
        SCOPED_TRACE(side == ControllerHand::Left ? "left" : "right");
        HandController* hand = level.Hand(side);
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(hand->grabber.Get(), nullptr);
        EXPECT_EQ(hand->grabber->HandSide, side);
        std::vector<HandModel*> shown;
        // Inactive models are asked for as well and then filtered by their state in the hierarchy,
        // so the count below is of the models really on show.
        for (HandModel* model : hand->Owner().GetComponentsInChildren<HandModel>(true)) {
            if (model->Owner().ActiveInHierarchy()) shown.push_back(model);
        }
        ASSERT_EQ(shown.size(), 1u) << "one model at a time";
        EXPECT_EQ(shown[0]->side, side == ControllerHand::Left ? HandModelSide::Left : HandModelSide::Right);
        const Animator* animator = shown[0]->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->HasController());
        EXPECT_EQ(animator->Controller()->name, "Hand");
        // The hand has to drive the animator of the very model on show; with another model's
        // animator the visible fingers would not follow the controls.
        EXPECT_EQ(hand->HandAnimator.Get(), animator);
        EXPECT_EQ(hand->Owner().Layer(), Layers::HAND_COLLIDERS);
    }
}

// Squeezing the grip closes the fingers round the pointing index, and the hand turns solid.
TEST(ControllerHandsContentTest, SqueezingTheGripBendsTheFingersAndMakesTheHandSolid) {
    HandsInLevel level;
    ASSERT_TRUE(level.loaded);
    HandModel* right = level.Shown(ControllerHand::Right);
    HandModel* left = level.Shown(ControllerHand::Left);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    HandCollision* collision = level.Hand(ControllerHand::Right)->Owner().GetComponent<HandCollision>();
    ASSERT_NE(collision, nullptr);
    // With an empty list both collider loops below would pass without checking anything.
    ASSERT_FALSE(collision->handColliders.empty()) << "the hand has solid colliders";
    // Half a second lets the pose settle, so the curl read next is that of a hand at rest with
    // nothing squeezed.
    level.session->World().StepSeconds(0.5);
    const float open = right->FingerCurl(HandModel::MIDDLE);
    EXPECT_LT(open, 0.05f);
    for (const Ref<Collider>& collider : collision->handColliders) EXPECT_FALSE(collider->IsEnabled()) << "an open hand";

    // Only the grip is set and the trigger is left alone, which is why the middle finger must bend
    // while the index stays straight.
    level.backend->Device(level.right).Set(XRUsage::Grip, 1.0f);
    level.session->World().StepSeconds(0.5);
    EXPECT_GT(right->FingerCurl(HandModel::MIDDLE), 0.9f);
    EXPECT_LT(right->FingerCurl(HandModel::INDEX), 0.05f) << "the index points";
    EXPECT_LT(left->FingerCurl(HandModel::MIDDLE), 0.05f) << "the other hand stays open";
    for (const Ref<Collider>& collider : collision->handColliders) EXPECT_TRUE(collider->IsEnabled()) << "squeezed";
}

// What push buttons touch is the fingertip the game draws with, at the end of the pointing finger.
TEST(ControllerHandsContentTest, TheFingertipTriggerIsTheIndexTipAtTheEndOfTheFinger) {
    HandsInLevel level;
    ASSERT_TRUE(level.loaded);
    level.session->World().StepSeconds(1);
    for (ControllerHand side : SIDES) {
        SCOPED_TRACE(side == ControllerHand::Left ? "left" : "right");
        const Transform* tip = level.player->GetIndexTipTransform(side);
        ASSERT_NE(tip, nullptr);
        const Collider* trigger = tip->Owner().GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        EXPECT_TRUE(trigger->IsActiveAndEnabled());
        EXPECT_NE(trigger->AttachedRigidBody(), nullptr) << "triggers need a body to hear of buttons";
        const HandCollision* collision = tip->Owner().GetComponentInParent<HandCollision>();
        ASSERT_NE(collision, nullptr) << "buttons know a fingertip by its hand";
        EXPECT_EQ(collision->HandGrabber->HandSide, side);

        const Vector3 position = level.player->GetIndexTipPosition(side);
        // The trigger's bounds are centred on the position the player reports, so touching and
        // drawing happen at one point.
        EXPECT_LT(Vector3::Distance(trigger->WorldBounds().center, position), 1e-4f);
        const Transform* anchor = (side == ControllerHand::Left ? level.player->leftHandAnchor : level.player->rightHandAnchor).Get();
        // The same 0.05 ahead of the controller as ControllerPlayer::TIP_ON_CONTROLLER, which the
        // scripted hand subtracts to place the device. If the two drifted apart, scripted strokes
        // and pushes would land off target.
        EXPECT_LT(Vector3::Distance(position, anchor->TransformPoint({0, 0, 0.05f})), 1e-4f)
            << "where the desktop emulator puts the fingertip on the controller";
        // The drawn finger is allowed 0.002, twenty times the slack given to the trigger, because
        // it comes from a posed model and not from a fixed offset.
        EXPECT_LT(Vector3::Distance(level.Shown(side)->FingerTip(HandModel::INDEX), position), 0.002f)
            << "the pointing finger ends there";
    }
}

// Pressing the right thumbstick in steps to the next model on both hands, and the next scene shows it.
TEST(ControllerHandsContentTest, TheChosenHandModelIsKept) {
    HandsInLevel level;
    ASSERT_TRUE(level.loaded);
    const HandModel* before = level.Shown(ControllerHand::Right);
    ASSERT_NE(before, nullptr);
    // A model's place among its siblings serves as its number: it is compared with the saved
    // setting and with the child index below.
    const int first = before->GetTransform().GetSiblingIndex();
    EXPECT_EQ(first, 1) << "the default model";
    level.backend->Device(level.right).Set(XRUsage::Primary2DAxisClick, true);
    // The stick stays down for three frames, yet the choice may move by one only, from 1 to 2: a
    // held press counts once.
    level.session->World().Step(3);
    level.backend->Device(level.right).Set(XRUsage::Primary2DAxisClick, false);
    level.session->World().Step();
    // The fallback of -1 is no valid child index, so a setting that was never written cannot pass
    // for a choice.
    const int chosen = level.session->World().Settings().GetInt(HandModelSelector::HAND_SELECTION_KEY, -1);
    EXPECT_EQ(chosen, first + 1);
    for (ControllerHand side : SIDES) {
        const Transform* holder = level.Hand(side)->GetTransform().Find(side == ControllerHand::Left ? "LeftHandGFXHolder"
                                                                                                    : "RightHandGFXHolder");
        ASSERT_NE(holder, nullptr);
        // Checks every child on both hands: with 2 chosen, child 2 is active and the others are
        // not, though only the right stick was pressed.
        for (int i = 0; i < holder->ChildCount(); ++i) EXPECT_EQ(holder->GetChild(i).Owner().ActiveSelf(), i == chosen);
    }

    ASSERT_TRUE(level.session->Load("Level1"));
    level.session->World().Step(2);
    // Loading replaced the scene, so the player is fetched again; pointers taken before the load,
    // such as the first model, must not be used from here on.
    level.player = PlayerVR::Instance();
    const Transform* holder = level.Hand(ControllerHand::Right)->GetTransform().Find("RightHandGFXHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetChild(chosen).Owner().ActiveSelf()) << "kept across scenes";
}

}  // namespace
}  // namespace ballpoint
