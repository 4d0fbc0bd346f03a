#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Ref.h"
#include "interaction/GrabbableEvents.h"

namespace ballpoint {

class SceneObject;

// The hand-held eraser: a grabbable whose solid colliders erase every drawn piece they bump into,
// giving its paint back to the level. While the ball runs or after the finish it erases nothing
// (contacts reach it even while its component is switched off, so it asks the level itself).
// Contacts need the rubber's body to be dynamic: pieces are kinematic, and two kinematic bodies
// never touch, so the rubber is held by velocity.
class Rubber : public GrabbableEvents {
public:
    static void Describe(Describer<Rubber>& describer);

    // Optional: shown until the rubber is first picked up.
    Ref<SceneObject> hint;

    void OnGrab(Grabber* grabber) override;

protected:
    void OnCollisionStart(const Collision& collision) override;
};

}  // namespace ballpoint
