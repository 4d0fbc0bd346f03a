#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// Locks the table's items (grabbables, buttons, rubber, slider) while the ball runs. So far it keeps
// only the state the level controller sets; the locking of each kind of item comes with the level
// props' own work.
class BlockedThingsManager : public Component {
public:
    // true: the items are usable again; false: locked.
    void SetItems(bool enabled) { _itemsEnabled = enabled; }
    bool ItemsEnabled() const { return _itemsEnabled; }

private:
    bool _itemsEnabled = true;
};

}  // namespace ballpoint
