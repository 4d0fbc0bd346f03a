#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class Grabbable;

// Makes the colliders on its scene object count, for a grabber's reach and the remote volume, as
// colliders of another object's grabbable.
class GrabbableChild : public Component {
public:
    static void Describe(Describer<GrabbableChild>& describer);

    Ref<Grabbable> ParentGrabbable;
};

}  // namespace ballpoint
