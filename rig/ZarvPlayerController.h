#pragma once

#include <cstdint>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace ballpoint {

class CharacterCapsule;
class SmoothLocomotion;

// Keeps the player's capsule under the tracked head. Every frame it sizes the capsule to the
// head's height, stands the camera rig on the capsule's floor, slides the capsule under the head
// (through SmoothLocomotion::MoveCharacter when there is one) without moving the view, and turns
// it to the head's heading. Every physics step it measures the ground below and puts the player
// back at the start point when the capsule leaves [MinElevation, MaxElevation].
//
// Lives on the rig's root with the capsule; the camera rig is a child of the capsule's object and
// the tracking space a child of the camera rig.
class ZarvPlayerController : public Component {
public:
    static void Describe(Describer<ZarvPlayerController>& describer);

    static constexpr float NO_GROUND = 9999;
    static constexpr float GROUND_RAY_LENGTH = 20;

    bool MoveCharacterWithCamera = true;
    bool RotateCharacterWithCamera = true;
    Ref<Transform> TrackingSpace;
    Ref<Transform> CameraRig;
    Ref<Transform> CenterEyeAnchor;
    std::uint32_t GroundedLayers = 0;
    // From the capsule's bottom to the ground, rounded to 0.001; NO_GROUND without ground.
    float DistanceFromGround = 0;
    float MinimumCapsuleHeight = 0.4f;
    float MaximumCapsuleHeight = 3;
    float LastTeleportTime = 0;
    float CharacterControllerYOffset = -0.025f;
    float CameraHeight = 0;
    bool ElevateCameraIfNoHMDPresent = true;
    float ElevateCameraHeight = 1.65f;
    // Both 0 switches the respawn check off.
    float MinElevation = -6000;
    float MaxElevation = 6000;
    float LastPlayerMoveTime = 0;

    Ref<CharacterCapsule> characterController;
    Ref<SmoothLocomotion> smoothLocomotion;
    Ref<Transform> mainCamera;
    RaycastHit groundHit;

    // Standing on ground: the capsule's last move touched ground, or the ground is within 0.001.
    bool IsGrounded() const;
    // The respawn point: where the capsule was when first active.
    Vector3 InitialPosition() const { return _initialPosition; }

    virtual void CheckPlayerElevationRespawn();
    virtual void UpdateDistanceFromGround();
    virtual void RotateTrackingSpaceToCamera();
    virtual void UpdateCameraRigPosition();
    virtual void UpdateCharacterHeight();
    virtual void UpdateCameraHeight();
    virtual void CheckCharacterCollisionMove();

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;
    void OnPhysicsStep() override;

private:
    bool HeadsetWorn() const;

    Vector3 _initialPosition;
};

}  // namespace ballpoint
