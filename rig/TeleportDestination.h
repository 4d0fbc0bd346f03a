#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// A named landing spot, on a collider's object: a teleport path that hits it is valid whatever the
// slope, layer or room, and lands the player on DestinationTransform.
class TeleportDestination : public Component {
public:
    static void Describe(Describer<TeleportDestination>& describer);

    Ref<Transform> DestinationTransform;
    // The player takes DestinationTransform's heading as well.
    bool ForcePlayerRotation = false;
    EventList<> OnPlayerTeleported;

    // DestinationTransform, or this object when none was authored.
    Transform& Destination() const;
};

}  // namespace ballpoint
