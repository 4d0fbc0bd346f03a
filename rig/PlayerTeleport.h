#pragma once

#include <cstdint>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "input/ControllerHand.h"
#include "rig/TeleportControls.h"

namespace ballpoint {

class CharacterCapsule;
class Collider;
class InputBridge;
class LineRenderer;
class ScreenFader;
class TeleportDestination;
class ZarvPlayerController;

// The rig's parabolic teleport. While the teleport input of HandSide is held, every physics step
// throws a point from that hand's begin transform, bends it down with gravity, and marks where it
// meets the world (passing through triggers); every frame the path is drawn, in the valid colour
// until the landing has been invalid for three steps in a row. Valid landings: ground no steeper than MaxSlope, on ValidLayers,
// with room for the capsule, and not a grabbable or an InvalidTeleportArea; or any named
// TeleportDestination. The stick turns the marker to choose the facing after landing. Releasing
// over a valid landing covers the view, moves and turns the capsule TeleportDelay later, and
// clears the view.
//
// On the rig's root beside the player controller. The line is moved to the scene's root at setup.
class PlayerTeleport : public Component {
public:
    static void Describe(Describer<PlayerTeleport>& describer);

    static constexpr int INVALID_STEPS_BEFORE_INVALID_COLOUR = 3;
    static constexpr float THUMB_AIM_THRESHOLD = 0.75f;
    static constexpr float THUMB_RELEASE_THRESHOLD = 0.25f;

    // Raised when a release begins a teleport (before the view is covered), right before the move
    // and right after it.
    static Event<PlayerTeleport> OnBeforeTeleportFade;
    static Event<PlayerTeleport> OnBeforeTeleport;
    static Event<PlayerTeleport> OnAfterTeleport;

    Ref<LineRenderer> TeleportLine;
    Color ValidTeleport{0, 1, 0, 1};
    Color InvalidTeleport{1, 0, 0, 1};
    // Any value but Left counts as the right hand.
    ControllerHand HandSide = ControllerHand::Left;
    Ref<Transform> TeleportBeginTransform;
    Ref<Transform> TeleportBeginTransformAlt;
    // Where the capsule is put; authored 1 m above the marker so the capsule's floor meets the ground.
    Ref<Transform> TeleportDestination;
    Ref<class TeleportDestination> DestinationObject;
    Ref<SceneObject> TeleportMarker;
    Ref<Transform> DirectionIndicator;
    int SegmentCount = 100;
    float SimulationVelocity = 500;
    float SegmentScale = 0.5f;
    std::uint32_t CollisionLayers = 0;
    std::uint32_t ValidLayers = 0;
    TeleportControls ControlType = TeleportControls::ThumbstickRotate;
    bool AllowTeleportRotation = true;
    float MaxSlope = 60;
    bool FadeScreenOnTeleport = true;
    float TeleportFadeSpeed = 10;
    float TeleportDelay = 0.2f;

    Ref<CharacterCapsule> controller;
    Ref<ZarvPlayerController> playerController;
    Ref<InputBridge> input;
    Ref<Transform> cameraRig;
    Ref<ScreenFader> fader;
    bool aimingTeleport = false;
    bool validTeleport = false;
    bool teleportationEnabled = true;
    bool setVariables = false;

    void EnableTeleportation() { teleportationEnabled = true; }
    // Stops aiming at once and hides the line and marker.
    void DisableTeleportation();

    // The frame's aiming step: shows the line in its colour and turns the marker.
    void DoCheckTeleport();
    // The release step: teleports over a valid landing, else hides the line and marker.
    void TryOrHideTeleport();

    // Moves the capsule there (its floor 1 m below `destination`) and turns it to the heading of
    // `rotation`, after TeleportDelay, with the view covered around the move; raises OnBeforeTeleport
    // and OnAfterTeleport (OnBeforeTeleportFade belongs to letting go of an aim).
    void TeleportPlayer(Vector3 destination, Quaternion rotation);
    void TeleportPlayerToTransform(const Transform& destination);

    int InvalidFrames() const { return _invalidFrames; }
    Collider* HitObject() const;

    virtual void BeforeTeleportFade();
    virtual void BeforeTeleport();
    virtual void AfterTeleport();
    virtual bool KeyDownForTeleport();
    virtual bool KeyUpFromTeleport();

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;
    void OnPhysicsStep() override;

private:
    void setupVariables();
    void calculateParabola();
    bool teleportClear();
    void rotateMarker();
    void tryTeleport();
    void hideTeleport();
    Routine doTeleport(Vector3 destination, Quaternion rotation, bool rotatePlayer);
    void CoverForTeleport();

    Transform* BeginTransform() const;
    Vector2 HandedStick() const;
    bool HandedStickPressed() const;

    bool _reachThumbThreshold = false;
    int _invalidFrames = 0;
    float _initialLineWidth = 0;
    Ref<Collider> _hitObject;
    Vector3 _hitVector;
    float _hitAngle = 0;
    RaycastHit hit;
};

}  // namespace ballpoint
