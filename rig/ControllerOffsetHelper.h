#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "input/ControllerHand.h"
#include "rig/ControllerOffset.h"

namespace ballpoint {

// Shifts and turns its own object (a controller hand model) once by the offset that the connected
// controller's name calls for. From its first frame on it asks the input bridge for the controller
// name at the end of every frame; once one is known it looks the name up in the fixed offset table
// (the first entry whose name begins the controller's name), takes that entry's offsets for its
// hand and adds them to its object's local position and Euler angles. A name that matches nothing,
// or hand None, moves nothing. The table authored in content is replaced by the fixed one.
class ControllerOffsetHelper : public Component {
public:
    static void Describe(Describer<ControllerOffsetHelper>& describer);

    ballpoint::ControllerHand ControllerHand = ballpoint::ControllerHand::Right;
    // The controller's name, once known.
    std::string thisControllerModel;
    // The entry that matched, if any.
    std::optional<ControllerOffset> thisOffset;
    Vector3 OffsetPosition;
    Vector3 OffsetRotation;
    std::vector<ControllerOffset> ControllerOffsets;

    // The first entry whose ControllerName begins `controllerName`, none when no entry matches.
    std::optional<ControllerOffset> GetControllerOffset(const std::string& controllerName) const;
    // Replaces ControllerOffsets with the fixed table.
    void DefineControllerOffsets();
    // Looks the controller up and applies its offsets to the object; at most once per component.
    void OnControllerFound();

protected:
    void OnFirstActive() override;

private:
    Routine CheckForController();

    bool _applied = false;
};

}  // namespace ballpoint
