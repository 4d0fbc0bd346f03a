#pragma once

#include <utility>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class Collider;
class Grabbable;

// What a grabber can reach. Fed by the trigger collider on its own scene object (everything
// inside goes to NearbyGrabbables) and by a RemoteGrabber volume (ValidRemoteGrabbables); every
// frame it sorts out the valid candidates and the closest one of each kind. Nothing here looks
// at grabbables outside the two volumes. A grabbable in reach always wins over a remote one.
class GrabbablesInTrigger : public Component {
public:
    static void Describe(Describer<GrabbablesInTrigger>& describer);

    // Collider → grabbable, in the order they came in.
    using GrabbableMap = std::vector<std::pair<Ref<Collider>, Ref<Grabbable>>>;

    GrabbableMap NearbyGrabbables;
    GrabbableMap ValidGrabbables;
    Ref<Grabbable> ClosestGrabbable;
    GrabbableMap ValidRemoteGrabbables;
    Ref<Grabbable> ClosestRemoteGrabbable;

    // The nearest of the grabbable entries (9999 m at most); with remoteOnly only remote
    // grabbables within their RemoteGrabDistance.
    virtual Grabbable* GetClosestGrabbable(const GrabbableMap& grabbables, bool remoteOnly) const;
    virtual bool isValidGrabbale(const Collider* col, const Grabbable* grab) const;
    virtual void AddNearbyGrabbable(Collider* col, Grabbable* grabObject);
    virtual void RemoveNearbyGrabbable(Collider* col, Grabbable* grabObject);
    virtual void RemoveNearbyGrabbable(Grabbable* grabObject);
    virtual void AddValidRemoteGrabbable(Collider* col, Grabbable* grabObject);
    virtual void RemoveValidRemoteGrabbable(Collider* col, Grabbable* grabObject);

    // The grabbable a collider stands for: its own, or the one its GrabbableChild names.
    static Grabbable* GrabbableOf(const Collider& collider);

protected:
    void OnEveryFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ballpoint
