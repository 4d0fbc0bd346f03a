#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/GrabbableEvents.h"

namespace ballpoint {

class Renderer;

// Shows that a hand may take the object: while it is a hand's closest candidate (near, remote or
// both, as the switches say) the authored highlight renderer (a halo or outline drawn around the
// object) is shown; a grab or the end of being a candidate hides it.
class GrabbableHighlight : public GrabbableEvents {
public:
    static void Describe(Describer<GrabbableHighlight>& describer);

    bool HighlightOnGrabbable = true;
    bool HighlightOnRemoteGrabbable = true;
    Ref<Renderer> highlightRenderer;

    bool IsHighlighted() const { return _highlighted; }

    void OnGrab(Grabber* grabber) override;
    void OnBecomesClosestGrabbable(ControllerHand touchingHand) override;
    void OnNoLongerClosestGrabbable(ControllerHand touchingHand) override;
    void OnBecomesClosestRemoteGrabbable(ControllerHand touchingHand) override;
    void OnNoLongerClosestRemoteGrabbable(ControllerHand touchingHand) override;
    // The grabber forms are not used here.
    using GrabbableEvents::OnBecomesClosestGrabbable;
    using GrabbableEvents::OnBecomesClosestRemoteGrabbable;
    using GrabbableEvents::OnNoLongerClosestGrabbable;
    using GrabbableEvents::OnNoLongerClosestRemoteGrabbable;

    virtual void HighlightItem();
    virtual void UnhighlightItem();

protected:
    void OnCreated() override;

private:
    bool _highlighted = false;
};

}  // namespace ballpoint
