#pragma once

#include <optional>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// Marks what a desktop player looks at when the scene starts (the table, the menu panel): the
// desktop emulator's head starts at its start place in the rig and turns to this object.
class DesktopStartView final : public Component {
public:
    static void Describe(Describer<DesktopStartView>& describer);

    // The first one in the loaded scenes, in the tracking space of the scene's rig (the parent of
    // its head anchor); none without either.
    static std::optional<Vector3> TargetInTrackingSpace();
};

}  // namespace ballpoint
