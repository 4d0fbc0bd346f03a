#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "input/ControllerBinding.h"
#include "input/InputAxis.h"

namespace ballpoint {

class CharacterCapsule;
class InputAction;
class ZarvPlayerController;

// Moves the player's capsule with the thumbstick: forward/back and strafing in the frame of
// ForwardDirection (its own transform when unset), sprinting, jumping, steering in the air.
//
// Every capsule move of the rig, from the head following, the thumbstick or gravity, goes through
// MoveCharacter(motion), which works while this component is switched off too; held objects travel
// with the player by listening to OnBeforeMove/OnAfterMove.
class SmoothLocomotion : public Component {
public:
    static void Describe(Describer<SmoothLocomotion>& describer);

    // Raised around every move longer than 0.0005 (the rounded Magnitude is above 0).
    static Event<SmoothLocomotion> OnBeforeMove;
    static Event<SmoothLocomotion> OnAfterMove;

    SmoothLocomotion();
    ~SmoothLocomotion() override;

    float MovementSpeed = 1.25f;
    Ref<Transform> ForwardDirection;
    std::vector<InputAxis> inputAxis{InputAxis::LeftThumbStickAxis};
    // Optional further inputs; authored as binding paths, made when first used.
    std::string MoveActionBinding;
    std::unique_ptr<InputAction> MoveAction;
    bool RequireAppFocus = true;
    float SprintSpeed = 1.5f;
    std::vector<ControllerBinding> SprintInput{ControllerBinding::None};
    std::string SprintActionBinding;
    std::unique_ptr<InputAction> SprintAction;
    float StrafeSpeed = 1;
    float StrafeSprintSpeed = 1.25f;
    float JumpForce = 3;
    std::vector<ControllerBinding> JumpInput{ControllerBinding::None};
    std::string JumpActionBinding;
    std::unique_ptr<InputAction> JumpAction;
    bool AirControl = true;
    float AirControlSpeed = 1;

    Ref<ZarvPlayerController> playerController;
    Ref<CharacterCapsule> characterController;
    float movementX = 0;
    float movementY = 0;
    float movementZ = 0;
    bool movementDisabled = false;
    // Length of the last move, rounded to 0.001.
    float Magnitude = 0;

    virtual void CheckControllerReferences();
    virtual void UpdateInputs();
    // The longest deflection of inputAxis and MoveAction; ties keep the earlier.
    virtual Vector2 GetMovementAxis();
    // This frame's own movement, unless movementDisabled.
    virtual void MoveCharacter();
    virtual void MoveCharacter(Vector3 motion);
    // False while the player is in the air.
    virtual bool CheckJump();
    virtual bool CheckSprint();
    virtual void EnableMovement() { movementDisabled = false; }
    virtual void DisableMovement() { movementDisabled = true; }

protected:
    void OnCreated() override;
    void OnEveryFrame() override;
    void OnApplicationFocus(bool focused) override { _hasFocus = focused; }

private:
    bool Grounded() const;
    bool AnyBindingHolds(const std::vector<ControllerBinding>& bindings) const;

    float _verticalSpeed = 0;
    bool _hasFocus = true;
};

}  // namespace ballpoint
