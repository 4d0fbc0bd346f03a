/*
 * Shows one of two hint models and ends the hint once something has been drawn. Enabling starts
 * the animation, sets the models from the current tracking state and then follows its changes,
 * both through ShowModelFor; disabling ends the subscription. Each frame the drawing manager is
 * asked whether anything was drawn, and a yes deactivates the owning object.
 */
#include "drawing/DrawAnimation.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/content/Registration.h"
#include "engine/core/SceneQuery.h"
#include "engine/render/Animation.h"
#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

namespace {
const ComponentRegistration<DrawAnimation> REGISTRATION("DrawAnimation");
}

DrawAnimation::~DrawAnimation() = default;

void DrawAnimation::Describe(Describer<DrawAnimation>& d) {
    d.Field("handTrackingModel", &DrawAnimation::handTrackingModel)
        .Field("controllersModel", &DrawAnimation::controllersModel);
}

void DrawAnimation::OnCreated() { drawManager = FindFirst<DrawAndGrabManager>(); }

// The scene's manager may come later in the scene than the hint, and so be missing at creation.
void DrawAnimation::OnFirstActive() {
    if (!drawManager) drawManager = FindFirst<DrawAndGrabManager>();
}

void DrawAnimation::OnEnabled() {
    if (Animation* animation = GetComponent<Animation>()) animation->Play();
    // The state is read here because the subscription below only reports later changes. Without a
    // tracking system the controller form is shown.
    const HandTrackingSystem* system = HandTrackingSystem::Instance();
    ShowModelFor(system && system->IsHandTracking);
    _handTrackingChange = HandTrackingSystem::onHandTrackingChange.Subscribe(
        [this](bool handTracking) { ShowModelFor(handTracking); });
}

void DrawAnimation::OnDisabled() { _handTrackingChange.Reset(); }

void DrawAnimation::OnEveryFrame() {
    // While no manager has been found the hint simply stays up.
    if (DrawAndGrabManager* manager = drawManager.Get(); manager && manager->DrawedSomething()) {
        Owner().SetActive(false);
    }
}

void DrawAnimation::ShowModelFor(bool handTracking) {
    if (SceneObject* model = handTrackingModel.Get()) model->SetActive(handTracking);
    if (SceneObject* model = controllersModel.Get()) model->SetActive(!handTracking);
}

}  // namespace ballpoint
