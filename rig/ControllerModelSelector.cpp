/*
 * Picks which child model to show from the connected controller's name. While enabled it holds a
 * subscription that runs UpdateControllerModel, which maps the name to a child index and leaves
 * the switch to EnableChildController.
 */
#include "rig/ControllerModelSelector.h"

#include "engine/content/Registration.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "input/InputBridge.h"

namespace ballpoint {

namespace {

const ComponentRegistration<ControllerModelSelector> REGISTRATION("ControllerModelSelector");

}  // namespace

void ControllerModelSelector::Describe(Describer<ControllerModelSelector>& describer) {
    describer.Field("disableIndex", &ControllerModelSelector::disableIndex)
        .Method("UpdateControllerModel", &ControllerModelSelector::UpdateControllerModel);
}

void ControllerModelSelector::OnEnabled() {
    _controllerFound = InputBridge::OnControllerFound.Subscribe([this] { UpdateControllerModel(); });
}

void ControllerModelSelector::OnDisabled() {
    // During shutdown the subscription is not reset here; it is left to the member's own
    // destruction.
    if (!isQuitting) _controllerFound.Reset();
}

void ControllerModelSelector::OnApplicationQuit() { isQuitting = true; }

void ControllerModelSelector::UpdateControllerModel() {
    InputBridge* input = InputBridge::Instance();
    if (!input) return;
    const std::string name = Lowercase(input->GetControllerName());
    // Tested before plain "quest", which would also match a "quest 2" name and choose child 1.
    if (name.find("quest 2") != std::string::npos) {
        EnableChildController(0);
    } else if (name.find("quest") != std::string::npos) {
        EnableChildController(1);
    } else if (name.find("rift") != std::string::npos) {
        EnableChildController(2);
    }
}

void ControllerModelSelector::EnableChildController(int childIndex) {
    const Transform& transform = GetTransform();
    // Hiding comes before showing, so choosing the child already shown leaves it active.
    // disableIndex must start at the child authored as visible, or the first switch leaves two
    // models showing.
    if (disableIndex >= 0 && disableIndex < transform.ChildCount()) transform.GetChild(disableIndex).Owner().SetActive(false);
    if (childIndex >= 0 && childIndex < transform.ChildCount()) transform.GetChild(childIndex).Owner().SetActive(true);
    disableIndex = childIndex;
}

}  // namespace ballpoint
