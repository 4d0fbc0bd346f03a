/*
 * Keeps the player's capsule under the head and the camera rig at the height that matches it.
 * Every frame it sizes the capsule, places the rig, reads the head height, then moves and turns
 * the capsule after the head while holding the tracked view in place. Every physics step it
 * measures the distance to the ground, which IsGrounded uses, and returns a player who left the
 * height limits. Head-following moves go through SmoothLocomotion when there is one.
 */
#include "rig/ZarvPlayerController.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "input/InputBridge.h"
#include "rig/RigMath.h"
#include "rig/SmoothLocomotion.h"

namespace ballpoint {

namespace {
const ComponentRegistration<ZarvPlayerController> REGISTRATION("ZarvPlayerController");

// Rig height and ground distance read this back through Center(), so both follow a change made
// here.
constexpr Vector3 CAPSULE_CENTER{0, -0.25f, 0};
constexpr float HEADLESS_MINIMUM_HEIGHT = 1;

Transform* TaggedMainCamera() {
    if (Camera* camera = Camera::Main()) return &camera->GetTransform();
    return nullptr;
}
}  // namespace

void ZarvPlayerController::Describe(Describer<ZarvPlayerController>& describer) {
    describer.Field("MoveCharacterWithCamera", &ZarvPlayerController::MoveCharacterWithCamera)
        .Field("RotateCharacterWithCamera", &ZarvPlayerController::RotateCharacterWithCamera)
        .Field("TrackingSpace", &ZarvPlayerController::TrackingSpace)
        .Field("CameraRig", &ZarvPlayerController::CameraRig)
        .Field("CenterEyeAnchor", &ZarvPlayerController::CenterEyeAnchor)
        .LayerMaskField("GroundedLayers", &ZarvPlayerController::GroundedLayers)
        .Field("MinimumCapsuleHeight", &ZarvPlayerController::MinimumCapsuleHeight)
        .Field("MaximumCapsuleHeight", &ZarvPlayerController::MaximumCapsuleHeight)
        .Field("CharacterControllerYOffset", &ZarvPlayerController::CharacterControllerYOffset)
        .Field("ElevateCameraIfNoHMDPresent", &ZarvPlayerController::ElevateCameraIfNoHMDPresent)
        .Field("ElevateCameraHeight", &ZarvPlayerController::ElevateCameraHeight)
        .Field("MinElevation", &ZarvPlayerController::MinElevation)
        .Field("MaxElevation", &ZarvPlayerController::MaxElevation);
}

bool ZarvPlayerController::IsGrounded() const {
    const CharacterCapsule* capsule = characterController.Get();
    // Either source is enough. The distance is rounded to thousandths, so a gap of 0.0014 still
    // counts as grounded, and so does a negative one.
    return (capsule && capsule->IsGrounded()) || DistanceFromGround <= 0.001f;
}

bool ZarvPlayerController::HeadsetWorn() const {
    const InputBridge* input = InputBridge::Instance();
    // Without an input bridge the headset counts as not worn, which brings in the higher capsule
    // minimum and the raised camera.
    return input && input->HMDActive;
}

void ZarvPlayerController::OnFirstActive() {
    characterController = Owner().GetComponentInChildren<CharacterCapsule>(true);
    smoothLocomotion = Owner().GetComponentInChildren<SmoothLocomotion>(true);
    mainCamera = TaggedMainCamera();
    const CharacterCapsule* capsule = characterController.Get();
    // Taken from the capsule because the respawn later moves the capsule, not this object.
    _initialPosition = capsule ? capsule->GetTransform().Position() : GetTransform().Position();
}

void ZarvPlayerController::OnEveryFrame() {
    if (!mainCamera) mainCamera = TaggedMainCamera();
    // The capsule is sized before the rig is placed, since the rig height is computed from it.
    // CameraHeight is read after both, so the capsule follows the head one frame late.
    UpdateCharacterHeight();
    UpdateCameraRigPosition();
    UpdateCameraHeight();
    CheckCharacterCollisionMove();
    RotateTrackingSpaceToCamera();
}

void ZarvPlayerController::OnPhysicsStep() {
    UpdateDistanceFromGround();
    CheckPlayerElevationRespawn();
}

void ZarvPlayerController::UpdateCharacterHeight() {
    CharacterCapsule* capsule = characterController.Get();
    if (!capsule) return;
    const float lower =
        !HeadsetWorn() && MinimumCapsuleHeight < HEADLESS_MINIMUM_HEIGHT ? HEADLESS_MINIMUM_HEIGHT : MinimumCapsuleHeight;
    const float wanted = CameraHeight + CharacterControllerYOffset - capsule->SkinWidth();
    // A camera height of 1.7, offset 0 and skin width 0.05 ask for 1.65. The upper bound is raised
    // to at least the lower one because std::clamp requires ordered bounds: with a maximum of 0.8
    // and a lower bound of 1, the height is 1.
    capsule->SetHeight(std::clamp(wanted, lower, std::max(lower, MaximumCapsuleHeight)));
    capsule->SetCenter(CAPSULE_CENTER);
}

void ZarvPlayerController::UpdateCameraRigPosition() {
    Transform* rig = CameraRig.Get();
    if (!rig) return;
    float y = CharacterControllerYOffset;
    if (const CharacterCapsule* capsule = characterController.Get()) {
        // The bottom of the capsule in its own space, plus the offset: with offset 0, centre -0.25
        // and height 1.5 the rig sits at -1.
        y = CharacterControllerYOffset + capsule->Center().y - capsule->Height() * 0.5f;
    }
    if (!HeadsetWorn() && ElevateCameraIfNoHMDPresent) y += ElevateCameraHeight;
    const Vector3 local = rig->LocalPosition();
    rig->SetLocalPosition({local.x, y, local.z});
}

void ZarvPlayerController::UpdateCameraHeight() {
    // Local height, so raising or lowering the rig does not feed back into the capsule's size.
    // Without an anchor the last value stays.
    if (const Transform* head = CenterEyeAnchor.Get()) CameraHeight = head->LocalPosition().y;
}

void ZarvPlayerController::CheckCharacterCollisionMove() {
    CharacterCapsule* capsule = characterController.Get();
    const Transform* head = CenterEyeAnchor.Get();
    if (!MoveCharacterWithCamera || !capsule || !head) return;
    Transform* rig = CameraRig.Get();
    // Saved before the move because a rig below the capsule is carried along. With the head 0.1
    // ahead, the capsule moves 0.1 and takes the head with it; putting the rig back leaves the
    // head where it was, now above the capsule.
    const Vector3 rigPosition = rig ? rig->Position() : Vector3::Zero();
    Vector3 delta = head->Position() - capsule->GetTransform().Position();
    // Only the horizontal offset is followed; the head's height is handled by the capsule's size.
    delta.y = 0;
    if (delta.Magnitude() == 0) return;
    if (SmoothLocomotion* locomotion = smoothLocomotion.Get()) {
        // Preferred over the direct move because it raises the events that held objects follow.
        locomotion->MoveCharacter(delta);
    } else {
        capsule->Move(delta);
    }
    if (rig) rig->SetPosition(rigPosition);
}

void ZarvPlayerController::RotateTrackingSpaceToCamera() {
    CharacterCapsule* capsule = characterController.Get();
    const Transform* head = CenterEyeAnchor.Get();
    if (!capsule || !RotateCharacterWithCamera || !head) return;
    Transform* space = TrackingSpace.Get();
    const Vector3 spacePosition = space ? space->Position() : Vector3::Zero();
    const Quaternion spaceRotation = space ? space->Rotation() : Quaternion::Identity();
    // Only the heading is taken, so the capsule stays upright when the head tilts. The tracking
    // space is put back afterwards; if it turned with the capsule, the head would turn too and
    // each frame would add more rotation.
    capsule->GetTransform().SetRotation(Quaternion::Euler(0, head->EulerAngles().y, 0));
    if (space) space->SetPositionAndRotation(spacePosition, spaceRotation);
}

void ZarvPlayerController::UpdateDistanceFromGround() {
    const CharacterCapsule* capsule = characterController.Get();
    const Transform& from = capsule ? capsule->GetTransform() : GetTransform();
    const Vector3 origin = from.Position();
    // Triggers are ignored, so trigger volumes do not count as ground. A miss stores NO_GROUND in
    // place of a distance.
    if (!Physics::Raycast(origin, -from.Up(), groundHit, GROUND_RAY_LENGTH, GroundedLayers, QueryTriggers::Ignore)) {
        DistanceFromGround = NO_GROUND;
        return;
    }
    float distance = (origin - groundHit.point).Magnitude();
    // Turns the distance from the origin into the gap below the capsule: 1.05 measured, centre
    // -0.25, height 1.5 and skin width 0.05 give 1.05 - 0.25 - 0.8 = 0.
    if (capsule) distance += capsule->Center().y - (capsule->Height() * 0.5f + capsule->SkinWidth());
    DistanceFromGround = RoundToThousandths(distance);
}

void ZarvPlayerController::CheckPlayerElevationRespawn() {
    // Both limits at 0 switch the check off. Setting one leaves the other active at 0: with limits
    // of -10 and 0, a height of 0.5 is out of bounds.
    if (MinElevation == 0 && MaxElevation == 0) return;
    CharacterCapsule* capsule = characterController.Get();
    if (!capsule) return;
    const float height = capsule->GetTransform().Position().y;
    if (height < MinElevation || height > MaxElevation) {
        Log::Info("Player out of bounds; Returning to initial position.");
        // Sets the position directly, so nothing on the way can block the return and no move
        // events are raised.
        capsule->GetTransform().SetPosition(_initialPosition);
    }
}

}  // namespace ballpoint
