#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "input/ControllerBinding.h"

namespace ballpoint {

// Switches between alternative controller hand models: the children of the two holders, in the
// same order on both sides, one of them shown at a time. When first active it shows the stored
// choice (with LoadHandSelectionFromPrefs) or DefaultHandsModel; each frame in which the
// ToggleHandsInput binding holds it steps to the next model, wrapping past the last to the first,
// and stores the choice when LoadHandSelectionFromPrefs is set. A holder whose parent carries a
// HandController hands it the shown model's animator.
//
// Only the model last shown is hidden on a change, so the holders' children are authored inactive.
class HandModelSelector : public Component {
public:
    static void Describe(Describer<HandModelSelector>& describer);

    static constexpr const char* HAND_SELECTION_KEY = "HandSelection";
    // A model whose name contains this shows IKBody.
    static constexpr const char* IK_MARK = "IK";
    // The controller model, which holds the pointer at its own pose.
    static constexpr const char* CONTROLLER_MODEL_NAME = "OculusTouchForQuestAndRift";

    int DefaultHandsModel = 1;
    bool LoadHandSelectionFromPrefs = false;
    ControllerBinding ToggleHandsInput = ControllerBinding::RightThumbstickDown;
    Ref<Transform> LeftHandGFXHolder;
    Ref<Transform> RightHandGFXHolder;
    // Optional: a body shown only with the models meant for it.
    Ref<SceneObject> IKBody;
    // Optional: a pointer on the hands, posed to suit the shown model.
    Ref<Transform> uiPoint;

    int SelectedHandGFX() const { return _selectedHandGFX; }
    // Shows model `childIndex` (the first one when there is no such child) on both hands, and
    // stores the index when `save`.
    void ChangeHandsModel(int childIndex, bool save);

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;

private:
    void PoseTheShownModel(int childIndex, const SceneObject& left);

    int _selectedHandGFX = 0;
};

}  // namespace ballpoint
