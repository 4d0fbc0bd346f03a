#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// Moving the player with the thumbstick. So far only its switch, which the player facade turns on in
// free mode; the movement comes with locomotion's own work.
class SmoothLocomotion : public Component {};

}  // namespace ballpoint
