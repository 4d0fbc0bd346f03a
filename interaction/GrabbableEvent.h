#pragma once

#include "engine/core/EventList.h"

namespace ballpoint {

class Grabbable;

// The toolkit's authored event lists: a grabber's grab and release (with the object), and two
// floats (the joystick's change).
using GrabbableEvent = EventList<Grabbable*>;
using FloatFloatEvent = EventList<float, float>;

}  // namespace ballpoint
