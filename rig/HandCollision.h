#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

template <class C>
class Describer;
class Collider;

// The solid colliders of a controller hand model: every non-trigger collider on the model or below
// it, inactive objects included. SetColliders switches them all at once; the switching by hand
// shape comes with the controller hands' own work.
class HandCollision : public Component {
public:
    static void Describe(Describer<HandCollision>& d);

    // Master switch; set by SetColliders.
    bool EnableHandCollision = true;
    // Found when first active (or at the first SetColliders before that).
    std::vector<Ref<Collider>> handColliders;

    void SetColliders(bool enabled);
    bool CollidersEnabled() const { return EnableHandCollision; }

protected:
    void OnFirstActive() override;

private:
    void FindColliders();

    bool _found = false;
};

}  // namespace ballpoint
