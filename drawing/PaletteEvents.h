#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Ref.h"
#include "interaction/GrabbableEvents.h"

namespace ballpoint {

class RigidBody;

// On the palette's knob: while a hand holds it the knob's body is kinematic, so that it follows the
// hand instead of its joint; let go, the joint takes it back onto the disk.
class PaletteEvents : public GrabbableEvents {
public:
    static void Describe(Describer<PaletteEvents>& describer);

    Ref<RigidBody> sliderRigidbody;

    void OnGrab(Grabber* grabber) override;
    void OnRelease() override;
};

}  // namespace ballpoint
