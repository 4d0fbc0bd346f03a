#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

template <class C>
class Describer;
class DrawAndGrabManager;

// The looping hint that shows how to draw, in the tracked-hand or the controller form, until the
// player has drawn something; then its object is switched off for the rest of the scene.
class DrawAnimation : public Component {
public:
    DrawAnimation() = default;
    ~DrawAnimation() override;

    static void Describe(Describer<DrawAnimation>& d);

    Ref<SceneObject> handTrackingModel;
    Ref<SceneObject> controllersModel;
    // Found in the scene at creation.
    Ref<DrawAndGrabManager> drawManager;

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnEveryFrame() override;

private:
    void ShowModelFor(bool handTracking);

    Subscription _handTrackingChange;
};

}  // namespace ballpoint
