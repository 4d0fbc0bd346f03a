#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/xr/XRNode.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

// Where an input action reads: one usage of the device at one node. Written as a path,
// "head/<usage>", "controller/left/<usage>" or "controller/right/<usage>", with the usage's name
// ("controller/left/grip", "controller/right/primary2DAxisClick").
struct InputBinding {
    XRNode node = XRNode::Head;
    XRUsage usage = XRUsage::PrimaryButton;

    static Result<InputBinding> Parse(std::string_view path);
    std::string Path() const;

    // "controller/left/<usage>" or "controller/right/<usage>".
    static std::string ControllerPath(bool left, XRUsage usage);
};

}  // namespace ballpoint
