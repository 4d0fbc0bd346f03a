#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// Fades every image and text label on its object and below it: their alpha is multiplied by the
// alphas of all enabled canvas groups above them, up to and including one that ignores its parents.
class CanvasGroup final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<CanvasGroup>& describer);

    CanvasGroup() = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

    // The product described above for a graphic on `object` (1 when no group applies).
    static float EffectiveAlpha(const SceneObject& object);
};

}  // namespace ballpoint
