/*
 * Switches a label, an image and an object between their hand-tracking and controller forms. Apply
 * does all the switching; it runs once on enabling with the present state and then on each
 * onHandTrackingChange until OnDisabled drops the subscription.
 */
#include "handtracking/TextSwitcherHandTracking.h"

#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TextSwitcherHandTracking> REGISTRATION("TextSwitcherHandTracking");
}  // namespace

void TextSwitcherHandTracking::Describe(Describer<TextSwitcherHandTracking>& describer) {
    describer.Field("tmpText", &TextSwitcherHandTracking::tmpText)
        .Field("handTrackingText", &TextSwitcherHandTracking::handTrackingText)
        .Field("controllersText", &TextSwitcherHandTracking::controllersText)
        .Field("handTrackingImage", &TextSwitcherHandTracking::handTrackingImage)
        .Field("handTrackingObject", &TextSwitcherHandTracking::handTrackingObject);
}

void TextSwitcherHandTracking::OnEnabled() {
    _handTrackingChange = HandTrackingSystem::onHandTrackingChange.Subscribe([this](bool handTracking) { Apply(handTracking); });
    const HandTrackingSystem* system = HandTrackingSystem::Instance();
    // The event is not raised on subscribing, so the present state is read here. Without a
    // hand-tracking system the controller form is shown.
    Apply(system && system->IsHandTracking);
}

void TextSwitcherHandTracking::OnDisabled() { _handTrackingChange.Reset(); }

void TextSwitcherHandTracking::Apply(bool handTracking) {
    // Each reference is checked by itself, so a switcher with only some of them set still switches
    // those.
    if (TextLabel* label = tmpText.Get()) label->SetText(handTracking ? handTrackingText : controllersText);
    if (Image* image = handTrackingImage.Get()) image->SetEnabled(handTracking);
    if (SceneObject* object = handTrackingObject.Get()) object->SetActive(handTracking);
}

}  // namespace ballpoint
