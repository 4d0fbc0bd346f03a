/*
 * Applies a tutorial page's two object lists each time the page is enabled.
 */
#include "flow/TutorialStep.h"

#include "engine/content/Registration.h"
#include "engine/core/RefActivation.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TutorialStep> REGISTRATION("TutorialStep");
}  // namespace

void TutorialStep::Describe(Describer<TutorialStep>& describer) {
    describer.Field("itemsToEnable", &TutorialStep::itemsToEnable).Field("itemsToDisable", &TutorialStep::itemsToDisable);
}

void TutorialStep::OnEnabled() {
    SetActive(itemsToEnable, true);
    // Runs second, so an object named in both lists ends up off.
    SetActive(itemsToDisable, false);
}

}  // namespace ballpoint
