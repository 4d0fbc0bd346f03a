#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class CharacterCapsule;

// Moves the player's capsule. Every capsule move of the rig (head following, thumbstick, gravity)
// goes through MoveCharacter(motion), so that held objects can travel with the player by listening
// to the before/after events.
class SmoothLocomotion : public Component {
public:
    // Raised around every move longer than 0.0005 (the rounded Magnitude is above 0).
    static Event<SmoothLocomotion> OnBeforeMove;
    static Event<SmoothLocomotion> OnAfterMove;

    Ref<CharacterCapsule> characterController;
    // Length of the last move, rounded to 0.001.
    float Magnitude = 0;

    // Works while this component is switched off too.
    virtual void MoveCharacter(Vector3 motion);

protected:
    virtual void CheckControllerReferences();
};

}  // namespace ballpoint
