/*
 * Decides each frame whether the player uses tracked hands or controllers, and turns hand data
 * into commands for the two grabbers. The mode comes first; while hands are tracked, fingertips
 * are read, then pinches, then finger measures, and last the grabbers are moved and their force
 * flags set from those results. A change of mode swaps the controller models and is announced to
 * subscribers. Pause, resume and scene events only move the hand renderers between layers. Left
 * and right go through the same helpers, with each side's state passed in by reference.
 */
#include "handtracking/HandTrackingSystem.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/TrackedHand.h"
#include "interaction/Grabber.h"
#include "rig/PlayerVR.h"
#include "ui/PauseUI.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HandTrackingSystem> REGISTRATION("HandTrackingSystem");

// Empty when the hand is unset or its object carries no skeleton; the code that uses these
// references checks for that.
Ref<HandSkeleton> SkeletonOf(const Ref<TrackedHand>& hand) {
    TrackedHand* found = hand.Get();
    return found ? found->GetComponent<HandSkeleton>() : nullptr;
}

void SetActive(const Ref<Transform>& holder, bool active) {
    if (Transform* transform = holder.Get()) transform->Owner().SetActive(active);
}

}  // namespace

void HandTrackingSystem::Describe(Describer<HandTrackingSystem>& describer) {
    describer.Field("LeftHand", &HandTrackingSystem::LeftHand)
        .Field("RightHand", &HandTrackingSystem::RightHand)
        .Field("LeftGrabber", &HandTrackingSystem::LeftGrabber)
        .Field("RightGrabber", &HandTrackingSystem::RightGrabber)
        .Field("LeftModelHolder", &HandTrackingSystem::LeftModelHolder)
        .Field("RightModelHolder", &HandTrackingSystem::RightModelHolder)
        .Field("DoPinchToGrab", &HandTrackingSystem::DoPinchToGrab)
        .Field("minDotForHandTracking", &HandTrackingSystem::minDotForHandTracking)
        .Field("requiredPinchStrengthToGrab", &HandTrackingSystem::requiredPinchStrengthToGrab)
        .Field("requiredPinchStrengthToRelease", &HandTrackingSystem::requiredPinchStrengthToRelease)
        .Field("useGrabPose", &HandTrackingSystem::useGrabPose)
        .Field("leftGrabPose", &HandTrackingSystem::leftGrabPose)
        .Field("rightGrabPose", &HandTrackingSystem::rightGrabPose)
        .Field("boneTrackingTolerance", &HandTrackingSystem::boneTrackingTolerance)
        .Field("pose", &HandTrackingSystem::pose)
        .Field("debugFingerRadius", &HandTrackingSystem::debugFingerRadius)
        .Method("SetHandTrackingColliders", &HandTrackingSystem::SetHandTrackingColliders)
        .Method("SetHandTrackingRenderers", &HandTrackingSystem::SetHandTrackingRenderers);
}

void HandTrackingSystem::OnCreated() {
    // A true result ends creation here, before the skeleton references are filled.
    if (SingleInstance<HandTrackingSystem>::ClaimAtCreation(*this, RULE)) return;
    leftSkele = SkeletonOf(LeftHand);
    rightSkele = SkeletonOf(RightHand);
}

void HandTrackingSystem::OnEnabled() {
    // The callbacks capture this, so their handles are kept in members and reset in OnDisabled.
    _paused = PauseUI::onPause.Subscribe([this] { OnPause(); });
    _resumed = PauseUI::onResume.Subscribe([this] { OnResume(); });
    _sceneLoaded = SceneAnnouncement::onSceneLoaded.Subscribe([this](SceneAnnouncement::State state) { OnSceneLoaded(state); });
}

void HandTrackingSystem::OnDisabled() {
    _paused.Reset();
    _resumed.Reset();
    _sceneLoaded.Reset();
}

// The order matters: updatePinch may use the fingertip just read, and updateGrabbers needs this
// frame's pinch strengths and measures. It runs in controller mode too, because that is where the
// grabbers are switched off.
void HandTrackingSystem::OnEveryFrame() {
    updateHandTracking();
    if (IsHandTracking) {
        // Confidence in the index finger stands for the whole hand, since the pinch is read from
        // that finger. A missing hand keeps the last value.
        if (const TrackedHand* hand = LeftHand.Get()) LeftHandConfidence = hand->GetFingerConfidence(HandFinger::Index);
        if (const TrackedHand* hand = RightHand.Get()) RightHandConfidence = hand->GetFingerConfidence(HandFinger::Index);
        updateFingertip(leftSkele, leftIndexBone, LeftIndexPosition, LeftIndexTransform);
        updatePinch(LeftHand, LeftHandConfidence, LeftGrabber, LeftIndexPosition, IsLeftIndexPinching, LeftIndexPinchStrength);
        updateFingertip(rightSkele, rightIndexBone, RightIndexPosition, RightIndexTransform);
        updatePinch(RightHand, RightHandConfidence, RightGrabber, RightIndexPosition, IsRightIndexPinching,
                    RightIndexPinchStrength);
        // Pose tests of this frame (grab poses below, the teleport's after) read live measures.
        UpdateBonesTracking();
    }
    updateGrabbers();
}

// --- Mode ---

void HandTrackingSystem::updateHandTracking() {
    const bool handTrackingEnabled =
        HeadsetRuntime::GetActiveController() == RuntimeController::Hands || HeadsetRuntime::IsHandTrackingEnabled();
    IsHandTracking = handTrackingEnabled;
    // Only a change of mode gets through. IsHandTracking is already updated, so subscribers to the
    // event read the new mode from it, while wasHandTracking still holds the old one.
    if (handTrackingEnabled != wasHandTracking) OnHandTrackingChange(handTrackingEnabled);
    wasHandTracking = IsHandTracking;
}

void HandTrackingSystem::OnHandTrackingChange(bool handTrackingEnabled) {
    // The holders are active exactly when hands are not tracked, so the two kinds of hand do not
    // show together.
    SetActive(LeftModelHolder, !handTrackingEnabled);
    SetActive(RightModelHolder, !handTrackingEnabled);
    if (handTrackingEnabled) {
        for (const Ref<HandSkeleton>* skeleton : {&leftSkele, &rightSkele}) {
            const HandSkeleton* found = skeleton->Get();
            if (!found) continue;
            for (const HandSkeletonCapsule& capsule : found->Capsules()) {
                if (SceneObject* object = capsule.object.Get()) object->SetLayer(Layers::HAND_COLLIDERS);
            }
        }
    }
    // Raised last, so subscribers find the models and capsule layers already switched.
    onHandTrackingChange.Raise(handTrackingEnabled);
}

// --- Fingertips and pinches ---

void HandTrackingSystem::updateFingertip(const Ref<HandSkeleton>& skeleton, Ref<Transform>& indexBone, Vector3& position,
                                         Ref<Transform>& transform) {
    const HandSkeleton* found = skeleton.Get();
    // Without bones the last position and transform stay, and the grabber goes on using that
    // fingertip.
    if (!found || found->Bones().empty()) return;
    indexBone = found->Bone(HandBone::INDEX_TIP);
    if (Transform* tip = indexBone.Get()) {
        position = tip->Position();
        transform = tip;
    }
}

void HandTrackingSystem::updatePinch(const Ref<TrackedHand>& hand, TrackingConfidence confidence,
                                     const Ref<Grabber>& grabber, Vector3 indexPosition, bool& pinching, float& strength) {
    // Where the grabber is missing (an authoring slip) the fingertip stands in for it.
    const Grabber* found = grabber.Get();
    const TrackedHand* tracked = hand.Get();
    // Tests the grabber where an earlier update left it; updateGrabber moves it only later in the
    // frame.
    if (InViewCone(found ? found->GetTransform().Position() : indexPosition)) {
        // Low confidence blocks the pinching flag but not the strength, and it is the strength
        // that updateGrabber compares with its thresholds.
        pinching = tracked && tracked->GetFingerIsPinching(HandFinger::Index) && confidence == TrackingConfidence::High;
        strength = tracked ? tracked->GetFingerPinchStrength(HandFinger::Index) : 0.0f;
    } else {
        pinching = false;
        // Out of view the strength reads as zero, which in pinch mode falls below any positive
        // release threshold, so updateGrabber sets ForceRelease.
        strength = 0;
    }
}

bool HandTrackingSystem::InViewCone(Vector3 position) const {
    const PlayerVR* player = PlayerVR::Instance();
    const Transform* camera = player ? player->mainCamera.Get() : nullptr;
    // With no player or camera there is nothing to measure against, so every position counts as
    // visible and grabbing still works.
    if (!camera) return true;
    const Vector3 toTarget = (position - camera->Position()).Normalized();
    // The dot product of two unit vectors is the cosine of the angle between them: a minimum of
    // 0.5 accepts directions less than 60 degrees from straight ahead, and a larger minimum
    // narrows the cone.
    return Vector3::Dot(camera->Forward(), toTarget) > minDotForHandTracking;
}

// --- Grabbers ---

void HandTrackingSystem::updateGrabbers() {
    if (Grabber* grabber = LeftGrabber.Get()) {
        updateGrabber(*grabber, LeftIndexPosition, LeftIndexPinchStrength, leftGrabPose.get());
    }
    if (Grabber* grabber = RightGrabber.Get()) {
        updateGrabber(*grabber, RightIndexPosition, RightIndexPinchStrength, rightGrabPose.get());
    }
}

void HandTrackingSystem::updateGrabber(Grabber& grabber, Vector3 indexPosition, float strength, const FingersPose* grabPose) {
    // Repeated every frame, so anything else that switches the grabber's object is overruled here.
    // In controller mode the force flags keep their last values.
    grabber.Owner().SetActive(IsHandTracking);
    if (!IsHandTracking) return;
    Transform& transform = grabber.GetTransform();
    // CheckPose refuses a null pose, so with useGrabPose on and no pose assigned, ForceRelease is
    // set every frame.
    const bool posed = useGrabPose && CheckPose(grabPose);
    // Out of view the grabber stays where it was last seen and keeps its grab flag.
    if (InViewCone(transform.Position())) {
        // The test above used the place before this move, so a grabber left behind follows the
        // fingertip again once its old place is in view.
        transform.SetPosition(indexPosition);
        // Grab and release have separate thresholds so that a wavering pinch does not flicker.
        // With 0.8 to grab and 0.4 to release, and no grab pose in use, a strength of 0.6 sets
        // neither flag.
        grabber.ForceGrab = (DoPinchToGrab && strength > requiredPinchStrengthToGrab) || posed;
    }
    // Set outside the view test, so a hand that leaves the view can still let go.
    grabber.ForceRelease = (DoPinchToGrab && strength < requiredPinchStrengthToRelease) || (useGrabPose && !posed);
}

// --- Pause, resume, menu ---

void HandTrackingSystem::MoveHandRenderers(int layer) {
    const PlayerVR* player = PlayerVR::Instance();
    if (!player) return;
    for (const Ref<Renderer>& renderer : player->handRenderers) {
        if (Renderer* found = renderer.Get()) found->Owner().SetLayer(layer);
    }
}

void HandTrackingSystem::OnPause() { MoveHandRenderers(Layers::UI); }

// Always this fixed layer; the one the renderers had before the pause is not remembered.
void HandTrackingSystem::OnResume() { MoveHandRenderers(Layers::HAND_COLLIDERS); }

void HandTrackingSystem::OnSceneLoaded(SceneAnnouncement::State state) {
    // A menu scene puts the hands on the UI layer just as a pause does; other states leave the
    // layer alone.
    if (state == SceneAnnouncement::State::Menu) OnPause();
}

// --- Tracked-hand renderers and colliders ---

void HandTrackingSystem::SetHandTrackingColliders(bool enabled) {
    // Recorded even when no skeleton is found to apply it to.
    _collidersEnabled = enabled;
    for (const Ref<HandSkeleton>* skeleton : {&leftSkele, &rightSkele}) {
        const HandSkeleton* found = skeleton->Get();
        if (!found) continue;
        for (const HandSkeletonCapsule& capsule : found->Capsules()) {
            SceneObject* object = capsule.object.Get();
            if (!object) continue;
            for (Collider* collider : object->GetComponents<Collider>()) collider->SetEnabled(enabled);
        }
    }
}

void HandTrackingSystem::SetHandTrackingRenderers(bool enabled) {
    _renderersEnabled = enabled;
    for (const Ref<HandSkeleton>* skeleton : {&leftSkele, &rightSkele}) {
        const HandSkeleton* found = skeleton->Get();
        // The renderer sits beside the skeleton. HandSkeletonMesh stops rewriting its mesh while
        // that renderer is disabled.
        if (Renderer* renderer = found ? found->GetComponent<Renderer>() : nullptr) renderer->SetEnabled(enabled);
    }
}

}  // namespace ballpoint
