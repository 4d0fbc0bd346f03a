#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

class Collider;
class ScreenFader;

// On the head's collider: covers the view gradually while the head is pushed into scenery. Beyond
// FadeOutDistance from DistanceTransform, a contact lifts the level at once to MinFade and then by
// FadeSpeed per second up to MaxFade; without contact it falls by FadeSpeed per second to 0. A
// held grabbable (with IgnoreHeldGrabbables) or a collider on an object with a joint never counts,
// and stops colliding with the head for good; nor does the player's own capsule.
//
// A head that follows the headset is kinematic, and kinematic bodies hear no contacts with static
// scenery: its collider is then a trigger, whose entries and exits count as contacts here.
class HeadCollisionFade : public Component {
public:
    static void Describe(Describer<HeadCollisionFade>& describer);

    Ref<ScreenFader> fader;
    float FadeDistance = 0.1f;
    float FadeOutDistance = 0.045f;
    float MinFade = 0.5f;
    float MaxFade = 0.95f;
    float FadeSpeed = 1;
    bool CheckOnlyIfHMDActive = false;
    bool IgnoreHeldGrabbables = true;
    Ref<Transform> DistanceTransform;
    int cols = 0;
    float currentFade = 0;
    float lastFade = 0;
    std::vector<Ref<Collider>> collisions;

protected:
    void OnFirstActive() override;
    void OnCollisionStart(const Collision& collision) override;
    void OnCollisionEnd(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnAfterEveryFrame() override;

private:
    void ContactBegins(Collider& other);
    void ContactEnds(Collider& other);
    bool Touching() const;
};

}  // namespace ballpoint
