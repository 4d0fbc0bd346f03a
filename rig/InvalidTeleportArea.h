#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// Marks its collider's object as a place the teleport never lands on.
class InvalidTeleportArea : public Component {};

}  // namespace ballpoint
