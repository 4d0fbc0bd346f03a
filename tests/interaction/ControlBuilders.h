#pragma once

#include "engine/math/Vector3.h"
#include "interaction/GrabEnums.h"

namespace ballpoint {

class Grabbable;
class JoystickControl;
class Slider;
class Transform;

// A table slider as the content builds one, in the active scene: a kinematic track at `track`,
// and under it a knob at local x `knobX` held on the track's x axis by a configurable joint of
// that limit, with its slider and grabbable (precise, no throw, the hand model left alone).
struct SliderKnob {
    Transform* track = nullptr;
    Slider* slider = nullptr;
    Grabbable* grabbable = nullptr;
};
SliderKnob SpawnSliderKnob(Vector3 track, float limit, float knobX, GrabPhysics physics = GrabPhysics::Velocity);

// A table joystick as the content builds one: a pivot at `pivot` turned so that the stick's
// forward axis points up at rest, its up axis towards −z and its right axis along +x; the stick
// with a kinematic body while let go, a grabbable that moves nothing itself, and a trigger ball
// at the lever's top, LEVER_LENGTH up.
struct Stick {
    static constexpr float LEVER_LENGTH = 0.075f;
    Transform* pivot = nullptr;
    JoystickControl* joystick = nullptr;
    Grabbable* grabbable = nullptr;
    Vector3 Top() const;
};
Stick SpawnStick(Vector3 pivot);

}  // namespace ballpoint
