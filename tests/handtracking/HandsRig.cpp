/*
 * Builds a player rig on simulated headset input and turns short test calls into writes to the
 * simulated runtime. The constructor adds the backend, spawns the rig inactive, wires the left and
 * right sides in one loop, then activates the rig and runs a frame. The setters after it touch
 * backend state only, so a test has to step the world before it looks for their effect. Loading a
 * shipped pose stands apart and needs no rig.
 */
#include "engine/content/ContentRoot.h"
#include "tests/handtracking/HandsRig.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/TrackedHand.h"
#include "engine/xr/XRModule.h"
#include "flow/GameState.h"
#include "handtracking/FingersPose.h"
#include "handtracking/HandTrackingSystem.h"
#include "interaction/Grabber.h"
#include "rig/PlayerVR.h"
#include "tests/interaction/GrabBuilders.h"

namespace ballpoint {

HandsRig::HandsRig(bool startWithHands) {
    // Ownership passes down the chain: the engine takes the module and the module takes the
    // backend. The pointers kept in the rig own nothing and must not outlive the grab world.
    xr = &grab.world.GetEngine().AddModule(std::make_unique<XRModule>(std::make_unique<SimulatedBackend>()));
    backend = xr->BackendAs<SimulatedBackend>();
    backend->State().runtime.activeController = RuntimeController::Touch;
    gameState = &grab.world.SpawnWith<GameState>("GameState");

    SceneObject& rig = grab.world.Spawn("PlayerRig");
    // Stays inactive until the hands, grabbers and holders below are assigned, so that the player
    // and the hand-tracking system do not start half wired.
    rig.SetActive(false);
    player = &rig.AddComponent<PlayerVR>();
    hands = &rig.AddComponent<HandTrackingSystem>();
    SceneObject& head = grab.world.Spawn("Head", &rig.GetTransform());
    head.GetTransform().SetPosition(HEAD);
    player->mainCamera = &head.GetTransform();
    player->handTrackingSystem = hands;

    // Each conditional on the left of an assignment picks the member to write, so one pass fills
    // both the rig's own pointer and the matching field of the hand-tracking system.
    for (const Handedness side : {Handedness::Left, Handedness::Right}) {
        const bool left = side == Handedness::Left;
        SceneObject& handObject = grab.world.Spawn(left ? "LeftHand" : "RightHand");
        handObject.SetLayer(Layers::HAND_COLLIDERS);
        TrackedHand& tracked = handObject.AddComponent<TrackedHand>();
        tracked.handedness = side;
        HandSkeleton& skeleton = handObject.AddComponent<HandSkeleton>();
        skeleton.handedness = side;
        (left ? leftHand : rightHand) = &tracked;
        (left ? leftSkeleton : rightSkeleton) = &skeleton;
        (left ? hands->LeftHand : hands->RightHand) = &tracked;
        backend->SetHandTracked(side, true);
        PlaceHand(side, left ? LEFT_IN_VIEW : RIGHT_IN_VIEW);

        const ControllerHand controllerSide = left ? ControllerHand::Left : ControllerHand::Right;
        // Inside the view cone: the grabber follows the tip only from a place in view.
        Grabber& pinchGrabber = SpawnHand(controllerSide, left ? LEFT_IN_VIEW : RIGHT_IN_VIEW, 0.05f);
        (left ? leftGrabber : rightGrabber) = &pinchGrabber;
        (left ? hands->LeftGrabber : hands->RightGrabber) = &pinchGrabber;

        SceneObject& holder = grab.world.Spawn(left ? "LeftModelHolder" : "RightModelHolder", &rig.GetTransform());
        (left ? leftModelHolder : rightModelHolder) = &holder;
        (left ? hands->LeftModelHolder : hands->RightModelHolder) = &holder.GetTransform();
        // A second grabber for the same side, parented to the model holder. It is kept apart from
        // the pinch grabber, which is the one TrackedGrabber returns.
        Grabber& controllerGrabber = SpawnHand(controllerSide, left ? LEFT_IN_VIEW : RIGHT_IN_VIEW, 0.05f);
        controllerGrabber.GetTransform().SetParent(&holder.GetTransform(), true);
        (left ? leftControllerGrabber : rightControllerGrabber) = &controllerGrabber;

        SceneObject& model = grab.world.Spawn(left ? "LeftControllerHand" : "RightControllerHand", &holder.GetTransform());
        model.SetLayer(Layers::HAND_COLLIDERS);
        MeshRenderer& renderer = model.AddComponent<MeshRenderer>();
        (left ? leftHandRenderer : rightHandRenderer) = &renderer;
        // The left renderer is added before the right one, so the player's list follows the order
        // of the loop.
        player->handRenderers.emplace_back(&renderer);
    }
    // The runtime state is chosen before the rig wakes, so the first frame already runs with the
    // wanted input.
    UseHands(startWithHands);
    rig.SetActive(true);
    Step();
}

HandsRig::~HandsRig() = default;

// The two flags are independent: SetRuntime(false, true) reports Touch as the active controller
// while hand tracking stays enabled.
void HandsRig::SetRuntime(bool handsActive, bool handTrackingEnabled) {
    HeadsetRuntimeState& runtime = backend->State().runtime;
    runtime.activeController = handsActive ? RuntimeController::Hands : RuntimeController::Touch;
    runtime.handTrackingEnabled = handTrackingEnabled;
}

void HandsRig::UseHands(bool tracked) { SetRuntime(tracked, tracked); }

void HandsRig::PlaceHand(Handedness hand, Vector3 position) {
    // Palm down, fingers ahead: the index tip lies ahead of the root.
    backend->Hand(hand).rootPosition = position;
}

// Strength and flag are stored as given, with no threshold linking them, so a test can ask for
// strength 0.9 with pinching false. Other fingers keep their values.
void HandsRig::Pinch(Handedness hand, float strength, bool pinching) {
    TrackedHandState& state = backend->Hand(hand);
    state.fingerPinchStrength[static_cast<int>(HandFinger::Index)] = strength;
    state.fingerPinching[static_cast<int>(HandFinger::Index)] = pinching;
}

void HandsRig::PoseHand(Handedness hand, const HandPose& pose) { backend->PoseHand(hand, pose); }

// The finger is used directly as an array index, so it must be a valid one for the hand's
// confidence list.
void HandsRig::SetConfidence(Handedness hand, int finger, bool high) {
    backend->Hand(hand).fingerConfidence[static_cast<std::size_t>(finger)] =
        high ? TrackingConfidence::High : TrackingConfidence::Low;
}

Grabber* HandsRig::TrackedGrabber(Handedness hand) const { return hand == Handedness::Left ? leftGrabber : rightGrabber; }

// Takes the bare name: "TeleportKeyDown" reads data/poses/TeleportKeyDown.json. A failed load
// marks the test as failed but does not stop it, and the caller gets a null pointer.
std::shared_ptr<FingersPose> LoadShippedPose(const std::string& name) {
    ContentLibrary library(DefaultContentRoot());
    auto loaded = library.Load<FingersPose>("data/poses/" + name + ".json");
    EXPECT_TRUE(loaded) << loaded.ErrorMessage();
    return loaded ? loaded.Value() : nullptr;
}

}  // namespace ballpoint
