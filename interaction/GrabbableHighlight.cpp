/*
 * Turns candidate events into a visible or hidden renderer. The near and remote events each pass
 * their own switch and then reach HighlightItem or UnhighlightItem, which change the flag and the
 * renderer together. Both kinds share that one state, so the last event handled decides it. A grab
 * hides the highlight whatever the switches say.
 */
#include "interaction/GrabbableHighlight.h"

#include "engine/content/Registration.h"
#include "engine/render/Renderer.h"

namespace ballpoint {

namespace {
const ComponentRegistration<GrabbableHighlight> REGISTRATION("GrabbableHighlight");
}  // namespace

void GrabbableHighlight::Describe(Describer<GrabbableHighlight>& d) {
    d.Field("HighlightOnGrabbable", &GrabbableHighlight::HighlightOnGrabbable)
        .Field("HighlightOnRemoteGrabbable", &GrabbableHighlight::HighlightOnRemoteGrabbable)
        .Field("highlightRenderer", &GrabbableHighlight::highlightRenderer);
}

void GrabbableHighlight::OnCreated() {
    GrabbableEvents::OnCreated();
    // A renderer authored as enabled starts hidden, in step with the flag's initial false.
    if (Renderer* halo = highlightRenderer.Get()) halo->SetEnabled(false);
}

// Does not record the grabber: the highlight has no use for it.
void GrabbableHighlight::OnGrab(Grabber*) { UnhighlightItem(); }

void GrabbableHighlight::OnBecomesClosestGrabbable(ControllerHand) {
    if (HighlightOnGrabbable) HighlightItem();
}

void GrabbableHighlight::OnNoLongerClosestGrabbable(ControllerHand) {
    if (HighlightOnGrabbable) UnhighlightItem();
}

void GrabbableHighlight::OnBecomesClosestRemoteGrabbable(ControllerHand) {
    if (HighlightOnRemoteGrabbable) HighlightItem();
}

void GrabbableHighlight::OnNoLongerClosestRemoteGrabbable(ControllerHand) {
    if (HighlightOnRemoteGrabbable) UnhighlightItem();
}

void GrabbableHighlight::HighlightItem() {
    // The flag changes even with no renderer assigned, so IsHighlighted still answers.
    _highlighted = true;
    if (Renderer* halo = highlightRenderer.Get()) halo->SetEnabled(true);
}

void GrabbableHighlight::UnhighlightItem() {
    _highlighted = false;
    if (Renderer* halo = highlightRenderer.Get()) halo->SetEnabled(false);
}

}  // namespace ballpoint
