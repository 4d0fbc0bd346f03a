/*
 * Works out an object's opacity by multiplying the alphas of the enabled groups on it and on its
 * ancestors, walking upwards from the object itself.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/content/Registration.h"
#include "engine/math/Mathf.h"

namespace ballpoint {

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float result = 1.0f;
    for (const SceneObject* node = &object; node; node = node->Parent()) {
        for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            // Alphas of 0.5 on the object and 0.8 on its parent give 0.4. Clamping covers values
            // set from code, which the range check in Describe does not see.
            result *= Mathf::Clamp01(group->alpha);
            // The group's own alpha is already counted; only what would come after it in the walk
            // is left out.
            if (group->ignoreParentGroups) return result;
        }
    }
    return result;
}

namespace {
const ComponentRegistration<CanvasGroup> REGISTRATION("CanvasGroup");
}  // namespace

void CanvasGroup::Describe(Describer<CanvasGroup>& describer) {
    describer
        .Field("alpha", &CanvasGroup::alpha,
               [](const float& value) {
                   return value >= 0.0f && value <= 1.0f ? std::string() : std::string("must lie in 0..1");
               })
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace ballpoint
