/*
 * Shifts and tilts its object once to suit the connected controller. A routine started on first
 * activation polls the input bridge until there is a controller name, then OnControllerFound
 * rebuilds the offset table, looks the name up and adds the offset for the configured hand to the
 * local pose.
 */
#include "rig/ControllerOffsetHelper.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "input/InputBridge.h"

namespace ballpoint {

namespace {
const ComponentRegistration<ControllerOffsetHelper> REGISTRATION("ControllerOffsetHelper");
}  // namespace

void ControllerOffsetHelper::Describe(Describer<ControllerOffsetHelper>& describer) {
    describer.Field("ControllerHand", &ControllerOffsetHelper::ControllerHand)
        .Field("thisControllerModel", &ControllerOffsetHelper::thisControllerModel)
        .Field("OffsetPosition", &ControllerOffsetHelper::OffsetPosition)
        .Field("OffsetRotation", &ControllerOffsetHelper::OffsetRotation)
        .Field("ControllerOffsets", &ControllerOffsetHelper::ControllerOffsets)
        .Method("OnControllerFound", &ControllerOffsetHelper::OnControllerFound);
}

void ControllerOffsetHelper::OnFirstActive() { StartRoutine(CheckForController()); }

Routine ControllerOffsetHelper::CheckForController() {
    while (true) {
        // Waiting first lets each pass yield a frame, so the loop cannot block the game. A name
        // fetched below is acted on in the next pass; one already set is used after the first
        // wait.
        co_await EndOfFrame{};
        if (!thisControllerModel.empty()) break;
        if (InputBridge* input = InputBridge::Instance()) thisControllerModel = input->GetControllerName();
    }
    OnControllerFound();
}

void ControllerOffsetHelper::DefineControllerOffsets() {
    const Vector3 left{0.0075f, -0.005f, -0.0525f};
    const Vector3 right{-0.0075f, -0.005f, -0.0525f};
    const Vector3 tilt{40, 0, 0};
    // Replaces whatever the list held. The longer name stands before its own prefix "OpenVR
    // Controller", because the lookup takes the first entry that fits.
    ControllerOffsets = {
        ControllerOffset{"Oculus Touch Controller", {}, {}, {}, {}},
        ControllerOffset{"OpenVR Controller(Oculus Quest", left, right, tilt, tilt},
        ControllerOffset{"OpenVR Controller", left, right, tilt, tilt},
    };
}

std::optional<ControllerOffset> ControllerOffsetHelper::GetControllerOffset(const std::string& controllerName) const {
    for (const ControllerOffset& entry : ControllerOffsets) {
        // Matches by prefix, so a device name may carry extra text after the entry's name.
        if (controllerName.starts_with(entry.ControllerName)) return entry;
    }
    return std::nullopt;
}

void ControllerOffsetHelper::OnControllerFound() {
    // The offsets are added to the current pose, so a second application would double them: an x
    // shift of 0.0075 would become 0.015.
    if (_applied) return;
    DefineControllerOffsets();
    thisOffset = GetControllerOffset(thisControllerModel);
    if (!thisOffset) return;
    // The namespace is spelled out because the member ControllerHand hides the type of the same
    // name.
    if (ControllerHand == ballpoint::ControllerHand::Right) {
        OffsetPosition = thisOffset->RightControllerPositionOffset;
        OffsetRotation = thisOffset->RightControlleRotationOffset;
    } else if (ControllerHand == ballpoint::ControllerHand::Left) {
        OffsetPosition = thisOffset->LeftControllerPositionOffset;
        OffsetRotation = thisOffset->LeftControllerRotationOffset;
    } else {
        return;
    }
    // Set only after a matching entry and a left or right hand were found; the earlier returns
    // leave a later call free to try again.
    _applied = true;
    Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + OffsetPosition);
    transform.SetLocalEulerAngles(transform.LocalEulerAngles() + OffsetRotation);
}

}  // namespace ballpoint
