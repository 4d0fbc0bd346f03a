#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class HandSkeleton;
class TrackedHand;

// The choice between tracked hands and controllers, and the tracked-hand state others read.
// So far it holds that state with its defaults (controllers in use) and announces switches made
// through SetHandTracking; reading the headset runtime's hands comes with hand tracking's own work.
class HandTrackingSystem : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<HandTrackingSystem>& describer);

    static constexpr InstanceRule RULE = InstanceRule::PerScene(false);
    static HandTrackingSystem* Instance() { return SingleInstance<HandTrackingSystem>::Get(RULE); }

    // Raised on every switch; true when tracked hands are now in use.
    static inline Event<HandTrackingSystem, bool> onHandTrackingChange;

    // The runtime's tracked hands, each with its HandSkeleton; the rig gets them with tracked
    // hands' own work, and until then the two switches below find no skeleton to switch.
    Ref<TrackedHand> LeftHand;
    Ref<TrackedHand> RightHand;
    // The skeletons on the objects of LeftHand and RightHand, found at creation.
    Ref<HandSkeleton> leftSkele;
    Ref<HandSkeleton> rightSkele;

    bool DoPinchToGrab = true;
    bool IsHandTracking = false;
    float LeftIndexPinchStrength = 0;
    float RightIndexPinchStrength = 0;
    Vector3 LeftIndexPosition;
    Vector3 RightIndexPosition;
    Ref<Transform> LeftIndexTransform;
    Ref<Transform> RightIndexTransform;

    // Switches between tracked hands and controllers, announcing the change.
    void SetHandTracking(bool handTracking);
    // Every collider of both skeletons' bone capsules.
    void SetHandTrackingColliders(bool enabled);
    // The renderer on each skeleton's object.
    void SetHandTrackingRenderers(bool enabled);
    bool HandTrackingCollidersEnabled() const { return _collidersEnabled; }
    bool HandTrackingRenderersEnabled() const { return _renderersEnabled; }

protected:
    void OnCreated() override;

private:
    bool _collidersEnabled = true;
    bool _renderersEnabled = true;
};

}  // namespace ballpoint
