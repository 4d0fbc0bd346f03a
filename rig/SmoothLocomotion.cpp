/*
 * Turns stick, sprint and jump input into capsule moves once per frame. UpdateInputs fills
 * movementX, movementY and movementZ with speeds; MoveCharacter() turns them into the heading
 * frame, sets the vertical part and scales by frame time; MoveCharacter(motion) performs the move
 * and raises the events around it. ZarvPlayerController enters at that last step with its own
 * motion, so it may not rely on the earlier ones having run.
 */
#include "rig/SmoothLocomotion.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/xr/InputAction.h"
#include "input/InputBridge.h"
#include "rig/AuthoredAction.h"
#include "rig/RigMath.h"
#include "rig/ZarvPlayerController.h"

namespace ballpoint {

namespace {
const ComponentRegistration<SmoothLocomotion> REGISTRATION("SmoothLocomotion");

// A deflection replaces the current choice when that is zero, or when it is longer.
Vector2 Longer(Vector2 current, Vector2 candidate) {
    // Inputs compete and are not added: (0.6, 0) against (0, 0.8) gives (0, 0.8), so two sticks
    // together are no faster than one.
    if (current == Vector2::Zero()) return candidate;
    if (candidate != Vector2::Zero() && candidate.Magnitude() > current.Magnitude()) return candidate;
    return current;
}
}  // namespace

// Static, so a listener hears the moves of every instance, and Raise does not say which one moved.
Event<SmoothLocomotion> SmoothLocomotion::OnBeforeMove;
Event<SmoothLocomotion> SmoothLocomotion::OnAfterMove;

// Defined here because the unique_ptr members need the complete InputAction type, which the header
// only declares.
SmoothLocomotion::SmoothLocomotion() = default;
SmoothLocomotion::~SmoothLocomotion() = default;

void SmoothLocomotion::Describe(Describer<SmoothLocomotion>& describer) {
    describer.Field("MovementSpeed", &SmoothLocomotion::MovementSpeed)
        .Field("ForwardDirection", &SmoothLocomotion::ForwardDirection)
        .Field("MoveAction", &SmoothLocomotion::MoveActionBinding)
        .Field("RequireAppFocus", &SmoothLocomotion::RequireAppFocus)
        .Field("SprintSpeed", &SmoothLocomotion::SprintSpeed)
        .Field("SprintAction", &SmoothLocomotion::SprintActionBinding)
        .Field("StrafeSpeed", &SmoothLocomotion::StrafeSpeed)
        .Field("StrafeSprintSpeed", &SmoothLocomotion::StrafeSprintSpeed)
        .Field("JumpForce", &SmoothLocomotion::JumpForce)
        .Field("JumpAction", &SmoothLocomotion::JumpActionBinding)
        .Field("AirControl", &SmoothLocomotion::AirControl)
        .Field("AirControlSpeed", &SmoothLocomotion::AirControlSpeed)
        .Method("EnableMovement", &SmoothLocomotion::EnableMovement)
        .Method("DisableMovement", &SmoothLocomotion::DisableMovement);
}

void SmoothLocomotion::OnCreated() {
    // Move is read as a two-dimensional value, the other two as plain numbers. Readers test each
    // action for null before using it.
    MakeAuthoredAction(MoveAction, "Move", InputActionType::Value, MoveActionBinding);
    MakeAuthoredAction(SprintAction, "Sprint", InputActionType::Button, SprintActionBinding);
    MakeAuthoredAction(JumpAction, "Jump", InputActionType::Button, JumpActionBinding);
}

void SmoothLocomotion::OnEveryFrame() {
    // References come first because the ground test needs the player controller, and inputs come
    // before the move that consumes them.
    CheckControllerReferences();
    UpdateInputs();
    MoveCharacter();
}

void SmoothLocomotion::CheckControllerReferences() {
    if (!playerController) playerController = Owner().GetComponentInParent<ZarvPlayerController>(true);
    if (!characterController) characterController = GetComponent<CharacterCapsule>();
}

bool SmoothLocomotion::Grounded() const {
    const ZarvPlayerController* player = playerController.Get();
    // Without a player controller the character counts as airborne, so air control applies.
    return player && player->IsGrounded();
}

void SmoothLocomotion::UpdateInputs() {
    movementX = movementY = movementZ = 0;
    const Vector2 axis = GetMovementAxis();
    if (Grounded()) {
        movementX = axis.x;
        movementZ = axis.y;
    } else if (AirControl) {
        movementX = axis.x * AirControlSpeed;
        movementZ = axis.y * AirControlSpeed;
    }
    if (CheckJump()) movementY += JumpForce;
    // Sprint speeds replace the normal ones and do not multiply them: a full forward push on the
    // ground gives 1.5 when sprinting, 1.25 otherwise. In the air AirControlSpeed has already been
    // multiplied in.
    if (CheckSprint()) {
        movementX *= StrafeSprintSpeed;
        movementZ *= SprintSpeed;
    } else {
        movementX *= StrafeSpeed;
        movementZ *= MovementSpeed;
    }
}

Vector2 SmoothLocomotion::GetMovementAxis() {
    Vector2 chosen = Vector2::Zero();
    if (const InputBridge* input = InputBridge::Instance()) {
        for (InputAxis axis : inputAxis) chosen = Longer(chosen, input->GetInputAxisValue(axis));
    }
    // The focus rule covers only this action; the axes read from the bridge above are not held
    // back by it.
    if (MoveAction && (!RequireAppFocus || _hasFocus)) chosen = Longer(chosen, MoveAction->ReadVector2());
    return chosen;
}

bool SmoothLocomotion::AnyBindingHolds(const std::vector<ControllerBinding>& bindings) const {
    const InputBridge* input = InputBridge::Instance();
    if (!input) return false;
    for (ControllerBinding binding : bindings) {
        if (input->GetControllerBindingValue(binding)) return true;
    }
    return false;
}

bool SmoothLocomotion::CheckJump() {
    if (playerController && !Grounded()) return false;
    return AnyBindingHolds(JumpInput) || (JumpAction && JumpAction->ReadFloat() > 0);
}

bool SmoothLocomotion::CheckSprint() {
    // Needs a full reading of 1, while a jump accepts anything above 0: a half-pressed 0.5 would
    // jump but not sprint.
    return AnyBindingHolds(SprintInput) || (SprintAction && SprintAction->ReadFloat() == 1);
}

void SmoothLocomotion::MoveCharacter() {
    if (movementDisabled || !characterController) return;
    const Transform& frame = ForwardDirection ? *ForwardDirection.Get() : GetTransform();
    Vector3 v = frame.TransformDirection({movementX, movementY, movementZ});
    // Changes only on the ground. In the air the last value stays, so a jump of 3 adds 0.06 upward
    // in every 0.02 s frame until ground is reported again.
    if (playerController && Grounded()) _verticalSpeed = CheckJump() ? JumpForce : 0;
    // Overrides the vertical part from the frame, so a tilted ForwardDirection cannot make the
    // player climb or sink.
    v.y = _verticalSpeed;
    if (ZarvPlayerController* player = playerController.Get()) player->LastPlayerMoveTime = Time::GameTime();
    if (v != Vector3::Zero()) MoveCharacter(v * Time::DeltaTime());
}

void SmoothLocomotion::MoveCharacter(Vector3 motion) {
    if (motion == Vector3::Zero()) return;
    // Motion is a distance, already scaled by time. A length of 0.0004 rounds to 0: the capsule
    // still moves, but no events are raised.
    Magnitude = RoundToThousandths(motion.Magnitude());
    // Repeated here because callers can arrive while this component is switched off and its frame
    // step does not run.
    CheckControllerReferences();
    if (Magnitude > 0) OnBeforeMove.Raise();
    if (CharacterCapsule* capsule = characterController.Get(); capsule && capsule->IsEnabled()) capsule->Move(motion);
    if (Magnitude > 0) OnAfterMove.Raise();
}

}  // namespace ballpoint
