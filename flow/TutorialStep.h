#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class SceneObject;

// One page of the tutorial, on the page's own scene object. Each time the page is shown (its object
// becomes active) it switches itemsToEnable on and itemsToDisable off; leaving the page undoes
// nothing, so what a page switched on stays until a later page switches it off.
class TutorialStep : public Component {
public:
    std::vector<Ref<SceneObject>> itemsToEnable;
    std::vector<Ref<SceneObject>> itemsToDisable;

    static void Describe(Describer<TutorialStep>& describer);

protected:
    void OnEnabled() override;
};

}  // namespace ballpoint
