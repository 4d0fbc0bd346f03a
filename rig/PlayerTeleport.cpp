/*
 * Aims a teleport in the physics step and acts on it in the frame step. calculateParabola traces
 * the arc and leaves its verdict in validTeleport, the hit fields and the marker's pose;
 * DoCheckTeleport shows that verdict, and releasing the input hands it to tryTeleport. The move
 * itself is the coroutine doTeleport, which waits out the delay and then shifts the capsule
 * between the before and after events. TeleportPlayer starts the same coroutine without any
 * aiming.
 */
#include "rig/PlayerTeleport.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "rig/InvalidTeleportArea.h"
#include "rig/ScreenFader.h"
#include "rig/TeleportDestination.h"
#include "rig/ZarvPlayerController.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PlayerTeleport> REGISTRATION("PlayerTeleport");
const EnumRegistration<TeleportControls> CONTROL_NAMES("TeleportControls",
                                                       {{"ThumbstickRotate", TeleportControls::ThumbstickRotate},
                                                        {"ThumbstickDown", TeleportControls::ThumbstickDown},
                                                        {"BButton", TeleportControls::BButton}});

using Spot = ::ballpoint::TeleportDestination;

// Bit 0 alone, which is layer 0 in the 1 << layer scheme that teleportClear uses.
constexpr std::uint32_t DEFAULT_LAYER_MASK = 1;

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// Heading of a direction in the ground plane, degrees clockwise from +z seen from above.
float Heading(float x, float z) { return std::atan2(x, z) * Mathf::RAD2DEG; }
}  // namespace

Event<PlayerTeleport> PlayerTeleport::OnBeforeTeleportFade;
Event<PlayerTeleport> PlayerTeleport::OnBeforeTeleport;
Event<PlayerTeleport> PlayerTeleport::OnAfterTeleport;

void PlayerTeleport::Describe(Describer<PlayerTeleport>& describer) {
    describer.Field("TeleportLine", &PlayerTeleport::TeleportLine)
        .Field("ValidTeleport", &PlayerTeleport::ValidTeleport)
        .Field("InvalidTeleport", &PlayerTeleport::InvalidTeleport)
        .Field("HandSide", &PlayerTeleport::HandSide)
        .Field("TeleportBeginTransform", &PlayerTeleport::TeleportBeginTransform)
        .Field("TeleportBeginTransformAlt", &PlayerTeleport::TeleportBeginTransformAlt)
        .Field("TeleportDestination", &PlayerTeleport::TeleportDestination)
        .Field("TeleportMarker", &PlayerTeleport::TeleportMarker)
        .Field("DirectionIndicator", &PlayerTeleport::DirectionIndicator)
        .Field("SegmentCount", &PlayerTeleport::SegmentCount,
               [](const int& count) { return count >= 2 ? std::string() : std::string("needs at least 2 points"); })
        .Field("SimulationVelocity", &PlayerTeleport::SimulationVelocity)
        .Field("SegmentScale", &PlayerTeleport::SegmentScale)
        .LayerMaskField("CollisionLayers", &PlayerTeleport::CollisionLayers)
        .LayerMaskField("ValidLayers", &PlayerTeleport::ValidLayers)
        .Field("ControlType", &PlayerTeleport::ControlType)
        .Field("AllowTeleportRotation", &PlayerTeleport::AllowTeleportRotation)
        .Field("MaxSlope", &PlayerTeleport::MaxSlope)
        .Field("FadeScreenOnTeleport", &PlayerTeleport::FadeScreenOnTeleport)
        .Field("TeleportFadeSpeed", &PlayerTeleport::TeleportFadeSpeed)
        .Field("TeleportDelay", &PlayerTeleport::TeleportDelay)
        .Method("EnableTeleportation", &PlayerTeleport::EnableTeleportation)
        .Method("DisableTeleportation", &PlayerTeleport::DisableTeleportation);
}

void PlayerTeleport::OnFirstActive() { setupVariables(); }

Collider* PlayerTeleport::HitObject() const { return _hitObject.Get(); }

// Runs at first activity, or from doTeleport when a teleport is requested before that. The camera
// rig comes from the player controller and the fader from the rig, so the lookups have to stay in
// this order.
void PlayerTeleport::setupVariables() {
    input = InputBridge::Instance();
    playerController = GetComponent<ZarvPlayerController>();
    controller = Owner().GetComponentInChildren<CharacterCapsule>(true);
    if (ZarvPlayerController* player = playerController.Get()) cameraRig = player->CameraRig;
    if (Transform* rig = cameraRig.Get()) fader = rig->Owner().GetComponentInChildren<ScreenFader>(true);
    if (LineRenderer* line = TeleportLine.Get()) {
        Transform& lineTransform = line->GetTransform();
        // The arc's points are world positions, so the line is detached and given a neutral pose;
        // under the moving rig it would be carried along with the player.
        lineTransform.SetParent(nullptr, true);
        lineTransform.SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
        _initialLineWidth = line->startWidth;
    }
    // An empty mask would let the rays hit nothing, and no landing could ever be found.
    if (CollisionLayers == 0) {
        Log::Info("Teleport layer not set. Setting Default.");
        CollisionLayers = DEFAULT_LAYER_MASK;
    }
    if (InputBridge* bridge = input.Get();
        ControlType == TeleportControls::ThumbstickRotate && bridge && bridge->GetIsHTCDevice()) {
        Log::Info("HTC Device detected, switching Teleport Mode to Thumbstick Down");
        ControlType = TeleportControls::ThumbstickDown;
    }
    setVariables = true;
}

// The release test is also true on idle frames, so TryOrHideTeleport runs again and again while
// nothing is held. That starts no second teleport because tryTeleport clears validTeleport, and
// hiding what is already hidden changes nothing.
void PlayerTeleport::OnEveryFrame() {
    aimingTeleport = KeyDownForTeleport();
    if (aimingTeleport) DoCheckTeleport();
    if (KeyUpFromTeleport()) TryOrHideTeleport();
}

void PlayerTeleport::OnPhysicsStep() {
    if (aimingTeleport) calculateParabola();
}

void PlayerTeleport::DoCheckTeleport() {
    if (LineRenderer* line = TeleportLine.Get()) {
        line->SetEnabled(true);
        // The grace period affects the colour alone. After one or two invalid steps the line still
        // looks valid, but the marker is hidden and a release does not teleport, because both
        // follow validTeleport directly.
        const bool showValid = validTeleport || _invalidFrames < INVALID_STEPS_BEFORE_INVALID_COLOUR;
        const Color color = showValid ? ValidTeleport : InvalidTeleport;
        line->startColor = WithAlpha(color, 1);
        line->endColor = WithAlpha(color, 0);
        line->startWidth = _initialLineWidth;
    }
    ZarvPlayerController* player = playerController.Get();
    if (player) player->LastTeleportTime = Time::GameTime();
    if (validTeleport) {
        rotateMarker();
        if (player) player->LastTeleportTime = Time::GameTime();
    }
    // Switches the marker only when its state differs from the verdict.
    if (SceneObject* marker = TeleportMarker.Get(); marker && marker->ActiveSelf() != validTeleport) {
        marker->SetActive(validTeleport);
    }
}

void PlayerTeleport::TryOrHideTeleport() {
    if (validTeleport) {
        tryTeleport();
    } else {
        hideTeleport();
    }
}

// validTeleport is cleared along with the aim; otherwise the release test in the next frame would
// still carry out the teleport that was being aimed.
void PlayerTeleport::DisableTeleportation() {
    teleportationEnabled = false;
    aimingTeleport = false;
    validTeleport = false;
    hideTeleport();
}

void PlayerTeleport::hideTeleport() {
    if (LineRenderer* line = TeleportLine.Get()) line->SetEnabled(false);
    if (SceneObject* marker = TeleportMarker.Get(); marker && marker->ActiveSelf()) marker->SetActive(false);
}

Transform* PlayerTeleport::BeginTransform() const {
    return HandSide == ControllerHand::Left ? TeleportBeginTransform.Get() : TeleportBeginTransformAlt.Get();
}

// Starts by discarding the last verdict, so every early exit leaves the landing invalid. Without a
// begin transform or at least two points there is no arc, and the drawn line and the invalid count
// stay as they were.
void PlayerTeleport::calculateParabola() {
    validTeleport = false;
    _hitObject.Reset();
    DestinationObject.Reset();
    const Transform* begin = BeginTransform();
    if (!begin || SegmentCount < 2) return;

    std::vector<Vector3> points(static_cast<std::size_t>(SegmentCount));
    points[0] = begin->Position();
    // SimulationVelocity is scaled by the physics step: 500 with a step of 0.02 s launches at 10
    // units per second.
    Vector3 velocity = begin->Forward() * SimulationVelocity * Time::FixedDeltaTime();
    const Vector3 gravity = Physics::Gravity();
    bool hitSomething = false;
    SceneObject* marker = TeleportMarker.Get();
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Once something is hit, the remaining points collapse onto the landing, so the line ends
        // there while its point count stays at SegmentCount.
        if (hitSomething) {
            points[i] = _hitVector;
            continue;
        }
        const float speed = velocity.Magnitude();
        // Picks the time that covers about SegmentScale at the current speed. At speed 10 and
        // scale 0.5, dt is 0.05; gravity of -10 then makes a level throw (10, -0.5), and the next
        // point lies 0.5 ahead and 0.025 down. A speed of 0 gives dt 0 instead of a division by
        // zero.
        const float dt = speed == 0 ? 0 : SegmentScale / speed;
        velocity = velocity + gravity * dt;
        const Vector3 previous = points[i - 1];
        // A trigger is no surface: landing on one would drop the player through it.
        if (!Physics::Raycast(previous, velocity, hit, SegmentScale, CollisionLayers, QueryTriggers::Ignore)) {
            points[i] = previous + velocity * dt;
            continue;
        }
        hitSomething = true;
        _hitObject = hit.collider;
        points[i] = previous + velocity.Normalized() * hit.distance;
        // Measured against the rig's own up direction, not the world's.
        _hitAngle = Vector3::Angle(GetTransform().Up(), hit.normal);
        if (marker) {
            Transform& markerTransform = marker->GetTransform();
            markerTransform.SetPosition(points[i]);
            // Tilts the marker from its present rotation onto the surface instead of setting a new
            // one, so the facing chosen with rotateMarker carries over from step to step.
            markerTransform.SetRotation(Quaternion::FromToRotation(markerTransform.Up(), hit.normal) *
                                        markerTransform.Rotation());
        }
        // A named destination replaces the pose just given to the marker with its own, so the
        // marker shows where the player will arrive rather than where the ray struck.
        if (Spot* spot = hit.collider->GetComponent<Spot>()) {
            DestinationObject = spot;
            if (marker) {
                const Transform& destination = spot->Destination();
                marker->GetTransform().SetPositionAndRotation(destination.Position(), destination.Rotation());
            }
        }
        // Kept as a field because it fills the rest of the line and serves as the landing point
        // when no TeleportDestination transform is set.
        _hitVector = points[i];
    }

    validTeleport = hitSomething;
    // A named destination skips these checks altogether. For other ground a slope of exactly
    // MaxSlope still passes, and teleportClear comes last because it costs further physics
    // queries.
    if (hitSomething && !DestinationObject) {
        const SceneObject& surface = _hitObject->Owner();
        if (_hitAngle > MaxSlope || surface.GetComponent<Grabbable>() || surface.GetComponent<InvalidTeleportArea>() ||
            !teleportClear()) {
            validTeleport = false;
        }
    }
    if (LineRenderer* line = TeleportLine.Get()) line->SetPositions(std::move(points));
    // A single valid step resets the count, so the invalid colour needs an unbroken run.
    _invalidFrames = validTeleport ? 0 : _invalidFrames + 1;
}

// Expects the marker to have been moved to the landing already, since the headroom ray starts from
// it. A missing transform or marker skips its own test, and without a capsule the radius and
// height are 0.
bool PlayerTeleport::teleportClear() {
    if (!controller) controller = Owner().GetComponentInChildren<CharacterCapsule>(true);
    const CharacterCapsule* capsule = controller.Get();
    const float radius = capsule ? capsule->Radius() : 0;
    const float height = capsule ? capsule->Height() : 0;
    if (const Transform* destination = TeleportDestination.Get()) {
        for (const Collider* other : Physics::OverlapSphere(destination->Position(), radius, CollisionLayers,
                                                            QueryTriggers::Ignore)) {
            if (!other->IsTrigger()) return false;
        }
    }
    if (const SceneObject* marker = TeleportMarker.Get()) {
        const Transform& markerTransform = marker->GetTransform();
        RaycastHit above;
        // Looks for a ceiling: anything within one capsule height along the marker's up direction
        // blocks the landing.
        if (Physics::Raycast(markerTransform.Position(), markerTransform.Up(), above, height, CollisionLayers,
                             QueryTriggers::Ignore)) {
            return false;
        }
    }
    const Collider* surface = _hitObject.Get();
    // A surface on layer 3 needs bit 3, value 8, in ValidLayers. An empty ValidLayers therefore
    // accepts no ordinary ground.
    return surface && (ValidLayers & (1u << surface->Owner().Layer())) != 0;
}

// Without an input bridge the stick reads as centred, which KeyUpFromTeleport takes as released.
Vector2 PlayerTeleport::HandedStick() const {
    const InputBridge* bridge = input.Get();
    if (!bridge) return Vector2::Zero();
    return HandSide == ControllerHand::Left ? bridge->LeftThumbstickAxis : bridge->RightThumbstickAxis;
}

bool PlayerTeleport::HandedStickPressed() const {
    const InputBridge* bridge = input.Get();
    if (!bridge) return false;
    if (HandSide == ControllerHand::Left) return bridge->LeftThumbstick;
    if (HandSide == ControllerHand::Right) return bridge->RightThumbstick;
    return false;
}

// Turns the marker towards the stick as seen from the capsule, so pushing forward means the way
// the body faces, whichever way the marker pointed before.
void PlayerTeleport::rotateMarker() {
    Transform* indicator = DirectionIndicator.Get();
    if (!AllowTeleportRotation) {
        if (indicator && indicator->Owner().ActiveSelf()) indicator->Owner().SetActive(false);
        return;
    }
    if (indicator && !indicator->Owner().ActiveSelf()) indicator->Owner().SetActive(true);
    SceneObject* marker = TeleportMarker.Get();
    const CharacterCapsule* capsule = controller.Get();
    if (!marker) return;
    const Vector2 stick = HandedStick();
    // A centred stick has no direction, so the marker keeps its last heading.
    if (stick == Vector2::Zero()) return;
    const Transform& frame = capsule ? capsule->GetTransform() : GetTransform();
    const Vector3 direction = frame.TransformDirection({stick.x, 0, stick.y});
    Transform& markerTransform = marker->GetTransform();
    const Vector3 forward = markerTransform.Forward();
    // The shortest signed turn: from heading 350 to heading 10 it is +20, not -340.
    const float angle = Mathf::DeltaAngle(Heading(forward.x, forward.z), Heading(direction.x, direction.z));
    // Turning about the marker's own up axis keeps the tilt that calculateParabola gave it.
    markerTransform.Rotate(Vector3::Up(), angle, Space::Self);
}

// The stick needs 0.75 on one axis to start an aim but holds it down to 0.25, so a slightly
// relaxed thumb does not end it. After 0.8 a reading of 0.5 still aims; coming from rest, 0.5 does
// not. The axes are tested separately, so (0.6, 0.6) starts nothing.
bool PlayerTeleport::KeyDownForTeleport() {
    if (!teleportationEnabled) return false;
    const InputBridge* bridge = input.Get();
    switch (ControlType) {
        case TeleportControls::BButton: return bridge && bridge->BButton;
        case TeleportControls::ThumbstickDown: return HandedStickPressed();
        case TeleportControls::ThumbstickRotate: {
            const Vector2 stick = HandedStick();
            if (std::abs(stick.x) >= THUMB_AIM_THRESHOLD || std::abs(stick.y) >= THUMB_AIM_THRESHOLD) {
                _reachThumbThreshold = true;
                return true;
            }
            return _reachThumbThreshold &&
                   (std::abs(stick.x) > THUMB_RELEASE_THRESHOLD || std::abs(stick.y) > THUMB_RELEASE_THRESHOLD);
        }
    }
    return false;
}

// Not the plain opposite of KeyDownForTeleport: a stick at 0.5 that never reached 0.75 is neither
// down nor up. It also ignores teleportationEnabled.
bool PlayerTeleport::KeyUpFromTeleport() {
    const InputBridge* bridge = input.Get();
    switch (ControlType) {
        case TeleportControls::BButton: return !(bridge && bridge->BButton);
        case TeleportControls::ThumbstickDown: return !HandedStickPressed();
        case TeleportControls::ThumbstickRotate: {
            const Vector2 stick = HandedStick();
            if (std::abs(stick.x) <= THUMB_RELEASE_THRESHOLD && std::abs(stick.y) <= THUMB_RELEASE_THRESHOLD) {
                // Rearms the start threshold, so the next aim has to reach 0.75 again.
                _reachThumbThreshold = false;
                return true;
            }
            return false;
        }
    }
    return true;
}

void PlayerTeleport::tryTeleport() {
    if (validTeleport) {
        // Covering begins here, ahead of the delay in doTeleport, so the view has that time to go
        // dark before the move.
        BeforeTeleportFade();
        Vector3 destination = TeleportDestination ? TeleportDestination->Position() : _hitVector;
        Quaternion rotation = TeleportMarker ? TeleportMarker->GetTransform().Rotation() : Quaternion::Identity();
        // A named destination overrides the position, but the facing chosen with the marker stays
        // unless ForcePlayerRotation is set.
        if (const Spot* spot = DestinationObject.Get()) {
            destination = spot->Destination().Position();
            if (spot->ForcePlayerRotation) rotation = spot->Destination().Rotation();
        }
        StartRoutine(doTeleport(destination, rotation, AllowTeleportRotation));
    }
    aimingTeleport = false;
    // Cleared at once rather than after the move, so the frames that pass during the delay cannot
    // start the same teleport again.
    validTeleport = false;
    hideTeleport();
}

void PlayerTeleport::TeleportPlayer(Vector3 destination, Quaternion rotation) {
    StartRoutine(doTeleport(destination, rotation, true));
}

void PlayerTeleport::TeleportPlayerToTransform(const Transform& destination) {
    TeleportPlayer(destination.Position(), destination.Rotation());
}

void PlayerTeleport::CoverForTeleport() {
    ScreenFader* screenFader = fader.Get();
    if (!FadeScreenOnTeleport || !screenFader) return;
    // The speed is set before the fade starts, so this fade already has it.
    screenFader->FadeInSpeed = TeleportFadeSpeed;
    screenFader->DoFadeIn();
}

void PlayerTeleport::BeforeTeleportFade() {
    OnBeforeTeleportFade.Raise();
    CoverForTeleport();
}

// Covers again for the sake of TeleportPlayer, which never goes through BeforeTeleportFade.
void PlayerTeleport::BeforeTeleport() {
    CoverForTeleport();
    OnBeforeTeleport.Raise();
}

void PlayerTeleport::AfterTeleport() {
    if (ScreenFader* screenFader = fader.Get(); FadeScreenOnTeleport && screenFader) screenFader->DoFadeOut();
    OnAfterTeleport.Raise();
    // tryTeleport leaves DestinationObject set, which is how the destination can still be told of
    // the arrival here.
    if (Spot* spot = DestinationObject.Get()) spot->OnPlayerTeleported.Invoke();
}

// The pose is passed by value because the coroutine outlives its caller; references could dangle
// once it has waited. Without a capsule nothing moves, yet the events are still raised.
Routine PlayerTeleport::doTeleport(Vector3 destination, Quaternion rotation, bool rotatePlayer) {
    if (!setVariables) setupVariables();
    if (TeleportDelay > 0) co_await WaitSeconds{TeleportDelay};
    BeforeTeleport();
    if (CharacterCapsule* capsule = controller.Get()) {
        // Disabled while its transform is set directly; PlayerGravity also leaves a disabled
        // capsule alone, so no fall is added to the move.
        capsule->SetEnabled(false);
        if (ZarvPlayerController* player = playerController.Get()) player->LastTeleportTime = Time::GameTime();
        const float rigHeight = cameraRig ? cameraRig->LocalPosition().y : 0;
        const float yOffset = playerController ? playerController->CharacterControllerYOffset : 0;
        Transform& body = capsule->GetTransform();
        body.SetPosition(destination);
        const Vector3 local = body.LocalPosition();
        // Lowers the body from the destination by the rig's height plus 1, less the controller's
        // offset. With a rig height of 0.2 and an offset of 0.1 that is 1.1.
        body.SetLocalPosition({local.x, local.y - (rigHeight + 1 - yOffset), local.z});
        // Takes the heading alone, so a marker tilted on a slope does not tilt the player.
        if (rotatePlayer) body.SetRotation(Quaternion::Euler(0, rotation.EulerAngles().y, 0));
    }
    AfterTeleport();
    // The capsule stays off until the frame ends and is then looked up afresh, as the pointer from
    // before the wait may no longer hold.
    co_await EndOfFrame{};
    if (CharacterCapsule* capsule = controller.Get()) capsule->SetEnabled(true);
}

}  // namespace ballpoint
