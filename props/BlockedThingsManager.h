#pragma once

#include <memory>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class Grabbable;
class HoverButton;
class Rubber;
class Material;
class Slider;

// Locks the level's items while the ball runs and unlocks them afterwards. A locked grabbable
// cannot be picked up (a held one is dropped), a locked button neither moves nor raises events, the
// locked rubber does not erase, and the locked ball-speed slider cannot be touched or grabbed (the
// collider on its own object is off). Each shows its locked look, and its usable look again when
// unlocked; the look goes on the first mesh renderer found on the item or below it (for the
// slider, the one on its own object).
//
// Every list entry and material may be left empty. Nothing calls SetItems at load: the items start
// as authored, so author them with their usable looks.
class BlockedThingsManager : public Component {
public:
    static void Describe(Describer<BlockedThingsManager>& d);

    std::vector<Ref<Grabbable>> grabbableToBlock;
    // The hand-held eraser.
    Ref<Rubber> rubber;
    std::shared_ptr<Material> cubeUnblocked;
    // Also the locked look of the rubber.
    std::shared_ptr<Material> cubeBlocked;
    std::shared_ptr<Material> rubberUnblocked;
    std::vector<Ref<HoverButton>> buttonsToBlock;
    std::shared_ptr<Material> buttonUnblocked;
    // Also the locked look of the slider.
    std::shared_ptr<Material> buttonBlocked;
    Ref<Slider> ballSpeedSlider;
    std::shared_ptr<Material> sliderUnblocked;

    // true: usable again (STOP, pause, reset); false: locked (START). Grabbables, buttons, rubber,
    // slider, in that order.
    void SetItems(bool enabled);
    void SetGrabbables(bool enabled);
    void SetButtons(bool enabled);
    void SetRubber(bool enabled);
    void SetSlider(bool enabled);
    // The flag of the last SetItems; true before any.
    bool ItemsEnabled() const { return _itemsEnabled; }

private:
    bool _itemsEnabled = true;
};

}  // namespace ballpoint
