#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class HoverButton;
class Transform;

// Puts the level's movable items back where they were when it was created: at creation it notes
// each item's local position and local Euler angles, and its button's press gives them back.
// Velocities of items with rigid bodies are left as they are.
class ResetItems : public Component {
public:
    static void Describe(Describer<ResetItems>& describer);

    Ref<HoverButton> resetButton;
    std::vector<Ref<Transform>> itemsToReset;
    // One per item, in the order of itemsToReset.
    std::vector<Vector3> itemsToResetPositions;
    std::vector<Vector3> itemsToResetEulerAngles;

    void ResetItemsPosition();

protected:
    void OnCreated() override;
};

}  // namespace ballpoint
