#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class Material;

// A cube of the course that cracks under the ball: the first touch of a ball starts a fade of its
// "_BaseColor" alpha to 0 in steps of 0.1 s over timeToCrack seconds, and 0.1 s after that its
// collider goes off, so a ball still on it falls through. Later touches start nothing new until
// RestoreCube, which the level calls on every level reset and lost ball: it stops both, switches
// the collider back on and gives back the starting alpha.
//
// It sits on the object with the cube's collider and mesh renderer; at creation it takes the
// renderer's own material instance, so fading one cube never fades another.
class CrackingCube : public Component {
public:
    static constexpr float FADE_STEP = 0.1f;
    // The collider stays this much longer than the fade.
    static constexpr float CRACK_AFTER_FADE = 0.1f;

    static void Describe(Describer<CrackingCube>& describer);

    float timeToCrack = 3;
    // The own renderer's material instance and its alpha, from creation.
    std::shared_ptr<Material> myMaterial;
    float startingAlpha = 1;
    // Set by the first ball contact, kept after the routines end, cleared by RestoreCube.
    RoutineHandle crackingRoutine;
    RoutineHandle fadingRoutine;

    void RestoreCube();
    // Whether a ball has touched it since creation or the last restore.
    bool IsCracking() const { return static_cast<bool>(crackingRoutine) || static_cast<bool>(fadingRoutine); }

protected:
    void OnCreated() override;
    void OnCollisionStart(const Collision& collision) override;

private:
    Routine CrackCube();
    Routine FadeMaterial();
};

}  // namespace ballpoint
