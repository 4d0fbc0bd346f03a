#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

class HandTrackingSystem;
class TextLabel;

// A diagnosis panel: every frame text1 shows the headset runtime's version and text2 the
// controller the runtime takes as active (Hands while the hands are tracked).
class CheckHandTracking final : public Component {
public:
    static void Describe(Describer<CheckHandTracking>& describer);

    static constexpr const char* VERSION_PREFIX = "version: ";
    static constexpr const char* ACTIVE_CONTROLLER_PREFIX = "active conttroller: ";

    // Authored for the panel's own reference; not read.
    Ref<HandTrackingSystem> htSystem;
    Ref<TextLabel> text1;
    Ref<TextLabel> text2;

protected:
    void OnEveryFrame() override;
};

}  // namespace ballpoint
