/*
 * Shows one pair of hand models at a time and keeps what depends on that choice in step. First
 * activation, the toggle binding and outside callers all go through ChangeHandsModel, which hides
 * the old pair, settles the new index, shows the new pair, passes on the animators, poses the
 * pointer and may store the index. The left holder leads: its child count sets the valid range,
 * and its model's name decides body and pointer.
 */
#include "rig/HandModelSelector.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/render/Animator.h"
#include "engine/settings/Settings.h"
#include "input/InputBridge.h"
#include "rig/HandController.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HandModelSelector> REGISTRATION("HandModelSelector");

// Gives null for a missing holder or an index outside its children, so the two holders may differ
// in length and callers only need to test the result.
SceneObject* ChildOf(const Ref<Transform>& holder, int index) {
    const Transform* transform = holder.Get();
    if (!transform || index < 0 || index >= transform->ChildCount()) return nullptr;
    return &transform->GetChild(index).Owner();
}

// Looks only at the holder's direct parent, not further up.
HandController* ControllerAbove(const Ref<Transform>& holder) {
    const Transform* transform = holder.Get();
    const Transform* parent = transform ? transform->Parent() : nullptr;
    return parent ? parent->Owner().GetComponent<HandController>() : nullptr;
}

}  // namespace

void HandModelSelector::Describe(Describer<HandModelSelector>& describer) {
    describer.Field("DefaultHandsModel", &HandModelSelector::DefaultHandsModel)
        .Field("LoadHandSelectionFromPrefs", &HandModelSelector::LoadHandSelectionFromPrefs)
        .Field("ToggleHandsInput", &HandModelSelector::ToggleHandsInput)
        .Field("LeftHandGFXHolder", &HandModelSelector::LeftHandGFXHolder)
        .Field("RightHandGFXHolder", &HandModelSelector::RightHandGFXHolder)
        .Field("IKBody", &HandModelSelector::IKBody)
        .Field("uiPoint", &HandModelSelector::uiPoint);
}

void HandModelSelector::OnFirstActive() {
    const int index = LoadHandSelectionFromPrefs ? Settings::GetInt(HAND_SELECTION_KEY, DefaultHandsModel) : DefaultHandsModel;
    // Not saved, because the index was just read from the settings or is the authored default.
    ChangeHandsModel(index, false);
}

void HandModelSelector::OnEveryFrame() {
    const InputBridge* input = InputBridge::Instance();
    if (input && input->GetControllerBindingValue(ToggleHandsInput)) {
        ChangeHandsModel(_selectedHandGFX + 1, LoadHandSelectionFromPrefs);
    }
}

void HandModelSelector::ChangeHandsModel(int childIndex, bool save) {
    const Transform* leftHolder = LeftHandGFXHolder.Get();
    const int count = leftHolder ? leftHolder->ChildCount() : 0;
    for (const Ref<Transform>* holder : {&LeftHandGFXHolder, &RightHandGFXHolder}) {
        // Must run before _selectedHandGFX changes, since it is the only record of which models
        // are showing. On the first call it hides child 0 of each holder.
        if (SceneObject* shown = ChildOf(*holder, _selectedHandGFX)) shown->SetActive(false);
    }
    // Past the last model (or a stored index that is no model at all) comes the first.
    _selectedHandGFX = childIndex >= 0 && childIndex < count ? childIndex : 0;
    SceneObject* const leftModel = ChildOf(LeftHandGFXHolder, _selectedHandGFX);
    SceneObject* const rightModel = ChildOf(RightHandGFXHolder, _selectedHandGFX);
    for (SceneObject* model : {leftModel, rightModel}) {
        if (model) model->SetActive(true);
    }

    HandController* leftHand = ControllerAbove(LeftHandGFXHolder);
    HandController* rightHand = ControllerAbove(RightHandGFXHolder);
    if (leftHand && rightHand) {
        // Done after the new models are switched on, so that their animators can be found as
        // enabled. If null is passed, HandController searches for an animator itself in its own
        // update.
        leftHand->HandAnimator = leftModel ? leftModel->GetEnabledComponentInChildren<Animator>() : nullptr;
        rightHand->HandAnimator = rightModel ? rightModel->GetEnabledComponentInChildren<Animator>() : nullptr;
    }
    if (leftModel) PoseTheShownModel(_selectedHandGFX, *leftModel);
    // Stores the settled index, not the requested one: a step to 3 that wrapped is stored as 0.
    if (save) Settings::SetInt(HAND_SELECTION_KEY, _selectedHandGFX);
}

void HandModelSelector::PoseTheShownModel(int childIndex, const SceneObject& left) {
    // The mark may stand anywhere in the name, in exactly this case; a model without it switches
    // the body off.
    if (SceneObject* body = IKBody.Get()) body->SetActive(left.Name().find(IK_MARK) != std::string::npos);
    Transform* pointer = uiPoint.Get();
    if (!pointer) return;
    // The name is tested before the index, so the controller model gets its own pointer pose at
    // whatever position it stands. A first model with another name leaves the pointer as it was.
    if (left.Name().starts_with(CONTROLLER_MODEL_NAME)) {
        pointer->SetLocalPosition({0, 0, 0.0462f});
        pointer->SetLocalEulerAngles({0, -4.5f, 0});
    } else if (childIndex != 0) {
        pointer->SetLocalPosition({0.045f, 0.07f, 0.12f});
        pointer->SetLocalEulerAngles({-9.125f, 4.65f, 0});
    }
}

}  // namespace ballpoint
