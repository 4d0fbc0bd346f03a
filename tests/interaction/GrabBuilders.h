#pragma once

#include "engine/math/Vector3.h"
#include "input/ControllerHand.h"

namespace ballpoint {

class Grabber;

// A hand as the rig builds one, in the active scene: a kinematic body with a trigger sphere of
// `reach` metres, its reach and its grabber.
Grabber& SpawnHand(ControllerHand side, Vector3 position, float reach);

}  // namespace ballpoint
