#pragma once

#include <array>
#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Vector3.h"
#include "engine/xr/TrackedHandState.h"
#include "handtracking/Finger.h"
#include "handtracking/FingersPose.h"
#include "state/SceneAnnouncement.h"

namespace ballpoint {

class Grabber;
class HandSkeleton;
class TrackedHand;

// The one component that decides, every frame, whether the player uses the controllers or the
// tracked hands, and that turns the tracked hands into what the rest of the game reads: per hand
// the index fingertip (position and bone transform), the index finger's confidence, whether it
// pinches and how strongly. It drives two grabbers that follow the index tips (a pinch above
// requiredPinchStrengthToGrab grabs, one below requiredPinchStrengthToRelease lets go, in between
// the grabber's own input decides), ignores a hand outside the view cone, and measures the fingers
// for pose matching (CheckPose). On pause and in the menu the rig's hand renderers move to the "UI"
// layer, on resume back to "HandColliders".
//
// On the rig of each scene; a second one destroys itself (the component only). Runs in the hands
// band, before drawing, the grabbers and the teleport, so they all see this frame's values. The
// pinch values, confidences and fingertips keep their last values while the controllers are used.
class HandTrackingSystem : public Component {
public:
    using FingerMeasures = std::array<float, Finger::MAXIMUM_BONES>;

    static void Describe(Describer<HandTrackingSystem>& describer);

    static constexpr InstanceRule RULE = InstanceRule::PerScene(false);
    static HandTrackingSystem* Instance() { return SingleInstance<HandTrackingSystem>::Get(RULE); }

    // Raised on every switch; true when tracked hands are now in use. Not raised to a subscriber
    // when it subscribes: read IsHandTracking then.
    static inline Event<HandTrackingSystem, bool> onHandTrackingChange;

    // Authored: the runtime's tracked hands (each with a HandSkeleton on its object).
    Ref<TrackedHand> LeftHand;
    Ref<TrackedHand> RightHand;
    TrackingConfidence LeftHandConfidence = TrackingConfidence::Low;
    TrackingConfidence RightHandConfidence = TrackingConfidence::Low;
    // The skeletons on the objects of LeftHand and RightHand, found at creation.
    Ref<HandSkeleton> leftSkele;
    Ref<HandSkeleton> rightSkele;
    // The index-tip bones, looked up every frame while hands are tracked.
    Ref<Transform> leftIndexBone;
    Ref<Transform> rightIndexBone;
    bool wasHandTracking = false;
    // Authored: the grabbers that follow the tracked index tips, active only with tracked hands.
    Ref<Grabber> LeftGrabber;
    Ref<Grabber> RightGrabber;
    // Authored: parents of the controller hand models, active only with controllers.
    Ref<Transform> LeftModelHolder;
    Ref<Transform> RightModelHolder;
    // Pinching grabs; stroke drawing clears it in its draw mode.
    bool DoPinchToGrab = true;
    bool IsHandTracking = false;
    // Pinching with high index confidence, inside the view cone.
    bool IsLeftIndexPinching = false;
    // The runtime's strength whatever the confidence; 0 outside the view cone.
    float LeftIndexPinchStrength = 0;
    // A hand counts where the cosine between the view and the direction to its grabber is above this.
    float minDotForHandTracking = 0.3f;
    float requiredPinchStrengthToGrab = 0.6f;
    float requiredPinchStrengthToRelease = 0.1f;
    bool IsRightIndexPinching = false;
    float RightIndexPinchStrength = 0;
    // The index-tip bones as last found; the origin and empty until first found.
    Vector3 RightIndexPosition;
    Vector3 LeftIndexPosition;
    Ref<Transform> RightIndexTransform;
    Ref<Transform> LeftIndexTransform;
    // Grab by each hand's grab pose as well, and release when it is not shown.
    bool useGrabPose = false;
    std::shared_ptr<FingersPose> leftGrabPose;
    std::shared_ptr<FingersPose> rightGrabPose;
    // Strict tolerance of pose matching, in the measures' scaled units.
    float boneTrackingTolerance = 0.005f;
    // The pose CatchPose last recorded.
    std::shared_ptr<FingersPose> pose;
    // Distances from the wrist of each finger's two outer joints and its tip, times the hand scale;
    // refreshed by UpdateBonesTracking (every frame while hands are tracked), zero until then.
    FingerMeasures lHandThumb{}, lHandIndex{}, lHandMiddle{}, lHandRing{}, lHandPinky{};
    FingerMeasures rHandThumb{}, rHandIndex{}, rHandMiddle{}, rHandRing{}, rHandPinky{};
    float debugFingerRadius = 0.1f;

    // The switch itself: controller models shown exactly with controllers, the bone capsules moved
    // to "HandColliders" when hands come, then onHandTrackingChange.
    void OnHandTrackingChange(bool handTrackingEnabled);
    // Every collider on both skeletons' bone capsules.
    void SetHandTrackingColliders(bool enabled);
    // The renderer on each skeleton's object.
    void SetHandTrackingRenderers(bool enabled);
    bool HandTrackingCollidersEnabled() const { return _collidersEnabled; }
    bool HandTrackingRenderersEnabled() const { return _renderersEnabled; }

    // Refreshes the ten measure arrays from the live skeletons. A left skeleton without a wrist
    // bone ends the measuring before the right hand; a missing bone leaves its entry as it was.
    void UpdateBonesTracking();
    // Whether the pose's hand matches it now: every tracked finger with high confidence and each of
    // its measures strictly within boneTrackingTolerance. A finger of any other name than the five
    // fails the pose; no pose (null) does not match.
    bool CheckPose(const FingersPose* fingerPose) const;
    // A pose of that hand from its present measures, five tracked fingers, kept in `pose`: what the
    // pose recording tools write to a file.
    std::shared_ptr<FingersPose> CatchPose(bool rightHand);

    // The measures of one finger of one hand.
    FingerMeasures& Measures(FingerHand hand, HandFinger finger);
    const FingerMeasures& Measures(FingerHand hand, HandFinger finger) const;

    // The pause panel's and the scene load's reactions.
    void OnPause();
    void OnResume();
    void OnSceneLoaded(SceneAnnouncement::State state);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnEveryFrame() override;

private:
    void updateHandTracking();
    void updateFingertip(const Ref<HandSkeleton>& skeleton, Ref<Transform>& indexBone, Vector3& position,
                         Ref<Transform>& transform);
    void updatePinch(const Ref<TrackedHand>& hand, TrackingConfidence confidence, const Ref<Grabber>& grabber,
                     Vector3 indexPosition, bool& pinching, float& strength);
    void updateGrabbers();
    void updateGrabber(Grabber& grabber, Vector3 indexPosition, float strength, const FingersPose* grabPose);
    bool InViewCone(Vector3 position) const;
    void MoveHandRenderers(int layer);
    // Whether the skeleton has a wrist to measure from.
    bool MeasureHand(const HandSkeleton& skeleton, float scale, FingerHand hand);

    bool _collidersEnabled = true;
    bool _renderersEnabled = true;
    Subscription _paused;
    Subscription _resumed;
    Subscription _sceneLoaded;
};

}  // namespace ballpoint
