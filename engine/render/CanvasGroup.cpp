#include "engine/render/CanvasGroup.h"

#include "engine/math/Mathf.h"

namespace ballpoint {

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float result = 1.0f;
    for (const SceneObject* node = &object; node; node = node->Parent()) {
        for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            result *= Mathf::Clamp01(group->alpha);
            if (group->ignoreParentGroups) return result;
        }
    }
    return result;
}

}  // namespace ballpoint
