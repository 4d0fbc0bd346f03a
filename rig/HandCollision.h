#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

template <class C>
class Describer;
class Collider;
class Grabber;
class HandController;

// The solid colliders of a controller hand model: every non-trigger collider on the model or below
// it, inactive objects included, found when first active. While the master switch is on they are
// switched every frame by the hand's shape: on while the hand points or makes a fist (or in every
// shape, when asked), off while its grabber holds something (unless asked to stay solid) and for
// AFTER_RELEASE_SECONDS after it lets go, so that a held or just-thrown object does not push against
// the hand. SetColliders switches them all at once and stops or resumes the switching.
//
// Push buttons recognise a controller fingertip by this component among a collider's parents, and
// tell its hand by HandGrabber's side. Triggers below the model (the fingertip) are never switched.
class HandCollision : public Component {
public:
    static void Describe(Describer<HandCollision>& d);

    // Seconds after a release during which the colliders stay off.
    static constexpr double AFTER_RELEASE_SECONDS = 0.1;
    // Beyond this the grip counts as squeezed; below POINT_CLEAR_AMOUNT the index counts as closed.
    static constexpr float SQUEEZED_AMOUNT = 0.9f;
    static constexpr float POINT_CLEAR_AMOUNT = 0.1f;

    // Whose amounts decide the shape. Without one the hand neither points nor makes a fist.
    Ref<HandController> HandControl;
    // Optional: without it the hand never counts as holding and no release holds the colliders off.
    Ref<Grabber> HandGrabber;
    // Master switch; set by SetColliders. While false the colliders are left as they are.
    bool EnableHandCollision = true;
    bool EnableCollisionOnPoint = true;
    bool EnableCollisionOnFist = true;
    bool EnableCollisionOnAllPoses = false;
    bool EnableCollisionDuringGrab = false;
    // The hand's amounts as read this frame.
    float PointAmount = 0;
    float GripAmount = 0;
    bool MakingFist = false;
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
