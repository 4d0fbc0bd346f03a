/*
 * Reads one horizontal input per frame and turns the object by it, either in fixed steps or in
 * proportion to time. GetAxisInput merges the input sources, OnEveryFrame passes the result to the
 * snap or smooth method, and both end in TurnBy. Snap turning depends on previousXInput holding
 * the last frame's value, so that is updated after the turn.
 */
#include "rig/PlayerRotation.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/xr/InputAction.h"
#include "input/InputBridge.h"
#include "rig/AuthoredAction.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PlayerRotation> REGISTRATION("PlayerRotation");
const EnumRegistration<RotationMechanic> MECHANIC_NAMES("RotationMechanic",
                                                        {{"Snap", RotationMechanic::Snap},
                                                         {"Smooth", RotationMechanic::Smooth}});

// Zero counts as no input yet, so a first negative value is accepted: 0 then -0.8 gives -0.8.
// After that the larger signed value wins, so -0.8 then 0.3 gives 0.3, while a candidate of 0
// never replaces a deflection.
float Greater(float current, float candidate) {
    return current == 0 || (candidate != 0 && candidate > current) ? candidate : current;
}
}  // namespace

Event<PlayerRotation> PlayerRotation::OnBeforeRotate;
Event<PlayerRotation> PlayerRotation::OnAfterRotate;

PlayerRotation::PlayerRotation() = default;
PlayerRotation::~PlayerRotation() = default;

void PlayerRotation::Describe(Describer<PlayerRotation>& describer) {
    describer.Field("AllowInput", &PlayerRotation::AllowInput)
        .Field("RotateAction", &PlayerRotation::RotateActionBinding)
        .Field("RotationType", &PlayerRotation::RotationType)
        .Field("SnapRotationAmount", &PlayerRotation::SnapRotationAmount)
        .Field("SmoothTurnSpeed", &PlayerRotation::SmoothTurnSpeed)
        .Field("SmoothTurnMinInput", &PlayerRotation::SmoothTurnMinInput);
}

void PlayerRotation::OnCreated() {
    MakeAuthoredAction(RotateAction, "Rotate", InputActionType::Value, RotateActionBinding);
}

void PlayerRotation::OnEveryFrame() {
    if (!AllowInput) return;
    xAxis = GetAxisInput();
    if (RotationType == RotationMechanic::Snap) {
        DoSnapRotation(xAxis);
    } else {
        DoSmoothRotation(xAxis);
    }
    previousXInput = xAxis;
}

float PlayerRotation::GetAxisInput() {
    float result = 0;
    if (const InputBridge* input = InputBridge::Instance()) {
        for (InputAxis axis : inputAxis) result = Greater(result, input->GetInputAxisValue(axis).x);
    }
    if (RotateAction) result = Greater(result, RotateAction->ReadVector2().x);
    return result;
}

void PlayerRotation::DoSnapRotation(float xInput) {
    // With 0.05 last frame and 0.6 now this turns once; 0.7 in the next frame turns nothing, since
    // 0.6 was already past the threshold.
    if (xInput >= SNAP_INPUT_THRESHOLD && previousXInput < SNAP_INPUT_THRESHOLD) {
        rotationAmount = SnapRotationAmount;
    } else if (xInput <= -SNAP_INPUT_THRESHOLD && previousXInput > -SNAP_INPUT_THRESHOLD) {
        rotationAmount = -SnapRotationAmount;
    } else {
        rotationAmount = 0;
    }
    // Leaves before the events, so listeners hear nothing on frames without a turn.
    if (rotationAmount == 0) return;
    OnBeforeRotate.Raise();
    TurnBy(rotationAmount);
    // Stamped before OnAfterRotate, so its listeners already get true from RecentlySnapTurned.
    recentSnapTurnTime = Time::GameTime();
    OnAfterRotate.Raise();
}

bool PlayerRotation::RecentlySnapTurned() { return Time::GameTime() - recentSnapTurnTime <= RECENT_SNAP_SECONDS; }

void PlayerRotation::DoSmoothRotation(float xInput) {
    const bool deflected = xInput >= SmoothTurnMinInput || xInput <= -SmoothTurnMinInput;
    // At half deflection, 40 degrees per second and a 0.02 s frame, this is 40 * 0.5 * 0.02 = 0.4
    // degrees.
    rotationAmount = deflected ? SmoothTurnSpeed * xInput * Time::DeltaTime() : 0;
    if (rotationAmount != 0) TurnBy(rotationAmount);
}

void PlayerRotation::TurnBy(float degrees) {
    Transform& transform = GetTransform();
    const Vector3 euler = transform.EulerAngles();
    transform.SetEulerAngles({euler.x, euler.y + degrees, euler.z});
}

}  // namespace ballpoint
