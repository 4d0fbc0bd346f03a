#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/xr/HandPose.h"
#include "engine/xr/Handedness.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {

class FingersPose;
class GameState;
class Grabber;
class HandSkeleton;
class HandTrackingSystem;
class MeshRenderer;
class PlayerVR;
class SimulatedBackend;
class TrackedHand;
class XRModule;

// The tracked-hand side of a rig on a grab world with simulated headset input: a head at
// HEAD looking along +z (the player's main camera), the two tracked hands (TrackedHand and
// HandSkeleton at the scene root, which stands for the tracking space), the two pinch grabbers, the
// controller model holders each with a controller grabber inside, two hand renderers the player
// lists, the game state, and the hand-tracking system wired to all of it. Both hands are tracked
// open, in view, with high confidence; the runtime reports the controllers in use unless asked to
// start with the hands. One frame has run.
class HandsRig {
public:
    static constexpr Vector3 HEAD{0, 1.5f, 0};
    static constexpr Vector3 LEFT_IN_VIEW{-0.2f, 1.3f, 0.4f};
    static constexpr Vector3 RIGHT_IN_VIEW{0.2f, 1.3f, 0.4f};

    explicit HandsRig(bool startWithHands = false);
    ~HandsRig();

    GrabWorld grab;
    XRModule* xr = nullptr;
    SimulatedBackend* backend = nullptr;
    GameState* gameState = nullptr;
    PlayerVR* player = nullptr;
    HandTrackingSystem* hands = nullptr;
    TrackedHand* leftHand = nullptr;
    TrackedHand* rightHand = nullptr;
    HandSkeleton* leftSkeleton = nullptr;
    HandSkeleton* rightSkeleton = nullptr;
    Grabber* leftGrabber = nullptr;
    Grabber* rightGrabber = nullptr;
    SceneObject* leftModelHolder = nullptr;
    SceneObject* rightModelHolder = nullptr;
    Grabber* leftControllerGrabber = nullptr;
    Grabber* rightControllerGrabber = nullptr;
    MeshRenderer* leftHandRenderer = nullptr;
    MeshRenderer* rightHandRenderer = nullptr;

    // What the runtime reports from the next frame on: the active controller (Hands or Touch) and
    // its hand-tracking flag, each on its own.
    void UseHands(bool tracked);
    void SetRuntime(bool handsActive, bool handTrackingEnabled);
    // The hand's root, in world space; its index tip lies HandSkeletonPoser's finger length ahead.
    void PlaceHand(Handedness hand, Vector3 position);
    // The runtime's index pinch: strength and the pinching flag.
    void Pinch(Handedness hand, float strength, bool pinching);
    void PoseHand(Handedness hand, const HandPose& pose);
    void SetConfidence(Handedness hand, int finger, bool high);
    Grabber* TrackedGrabber(Handedness hand) const;
    void Step(int frames = 1) { grab.Step(frames); }
};

// A pose file as the game ships it, from content/data/poses/.
std::shared_ptr<FingersPose> LoadShippedPose(const std::string& name);

}  // namespace ballpoint
