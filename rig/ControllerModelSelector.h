#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

// Shows the controller model that matches the connected controller: its object's children are the
// models, child 0 for a name containing "quest 2", 1 for "quest", 2 for "rift" (in any letter case).
// It listens to the input bridge's OnControllerFound while enabled; a name that matches none leaves
// the shown child as it is.
class ControllerModelSelector : public Component {
public:
    static void Describe(Describer<ControllerModelSelector>& describer);

    // The child shown last.
    int disableIndex = 0;
    bool isQuitting = false;

    void UpdateControllerModel();
    // Hides child disableIndex and shows child `childIndex`, which becomes disableIndex.
    void EnableChildController(int childIndex);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnApplicationQuit() override;

private:
    Subscription _controllerFound;
};

}  // namespace ballpoint
