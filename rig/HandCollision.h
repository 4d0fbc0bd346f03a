#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

template <class C>
class Describer;
class Collider;
class Grabber;

// The solid colliders of a controller hand model: every non-trigger collider on the model or below
// it, inactive objects included. SetColliders switches them all at once. While the master switch
// is on they are off while the hand's grabber holds something and just after it lets go, so that
// a held object does not push against the hand that holds it; the switching by hand shape comes
// with the controller hands' own work.
class HandCollision : public Component {
public:
    static void Describe(Describer<HandCollision>& d);

    // Seconds after a release during which the colliders stay off.
    static constexpr double AFTER_RELEASE_SECONDS = 0.1;

    // Optional: without it the hand never counts as holding.
    Ref<Grabber> HandGrabber;
    // Master switch; set by SetColliders.
    bool EnableHandCollision = true;
    bool EnableCollisionDuringGrab = false;
    // Found when first active (or at the first SetColliders before that).
    std::vector<Ref<Collider>> handColliders;

    void SetColliders(bool enabled);
    bool CollidersEnabled() const { return EnableHandCollision; }

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;

private:
    void FindColliders();
    void Apply(bool enabled);

    bool _found = false;
};

}  // namespace ballpoint
