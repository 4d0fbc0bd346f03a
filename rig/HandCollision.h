#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// The solid colliders of a controller hand model. So far only the switch the player facade sets;
// switching the colliders by hand shape comes with the controller hands' own work.
class HandCollision : public Component {
public:
    void SetColliders(bool enabled) { _collidersEnabled = enabled; }
    bool CollidersEnabled() const { return _collidersEnabled; }

private:
    bool _collidersEnabled = true;
};

}  // namespace ballpoint
