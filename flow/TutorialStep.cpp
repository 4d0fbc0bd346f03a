#include "flow/TutorialStep.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TutorialStep> REGISTRATION("TutorialStep");
}  // namespace

void TutorialStep::Describe(Describer<TutorialStep>& describer) {
    describer.Field("itemsToEnable", &TutorialStep::itemsToEnable).Field("itemsToDisable", &TutorialStep::itemsToDisable);
}

void TutorialStep::OnEnabled() {
    for (const Ref<SceneObject>& item : itemsToEnable) {
        if (SceneObject* object = item.Get()) object->SetActive(true);
    }
    for (const Ref<SceneObject>& item : itemsToDisable) {
        if (SceneObject* object = item.Get()) object->SetActive(false);
    }
}

}  // namespace ballpoint
