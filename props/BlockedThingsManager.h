#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

template <class C>
class Describer;
class HoverButton;
class Material;
class Slider;

// Locks the table's items while the ball runs and unlocks them afterwards: a locked button neither
// moves nor raises events, a locked slider cannot be touched (the collider on its own object is
// off), and each shows its locked look. Grabbable items and the rubber join the list with the
// grabbing toolkit and the erasers.
class BlockedThingsManager : public Component {
public:
    static void Describe(Describer<BlockedThingsManager>& d);

    std::vector<Ref<HoverButton>> buttonsToBlock;
    std::shared_ptr<Material> buttonUnblocked;
    // Also the locked look of the slider.
    std::shared_ptr<Material> buttonBlocked;
    Ref<Slider> ballSpeedSlider;
    std::shared_ptr<Material> sliderUnblocked;

    // true: usable again (STOP, pause, reset); false: locked (START). Nothing calls it at load:
    // the items start as authored.
    void SetItems(bool enabled);
    void SetButtons(bool enabled);
    void SetSlider(bool enabled);
    bool ItemsEnabled() const { return _itemsEnabled; }

private:
    bool _itemsEnabled = true;
};

}  // namespace ballpoint
