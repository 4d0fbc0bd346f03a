#pragma once

#include <string>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ballpoint {

class Image;
class SceneObject;
class TextLabel;

// A label that tells the player what to do in the way they play: handTrackingText while the hands
// are tracked, controllersText with the controllers; the optional image is enabled and the optional
// object active only with tracked hands. Applies the present way when enabled and follows every
// switch until disabled.
class TextSwitcherHandTracking final : public Component {
public:
    static void Describe(Describer<TextSwitcherHandTracking>& describer);

    Ref<TextLabel> tmpText;
    std::string handTrackingText;
    std::string controllersText;
    Ref<Image> handTrackingImage;
    Ref<SceneObject> handTrackingObject;

    void Apply(bool handTracking);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Subscription _handTrackingChange;
};

}  // namespace ballpoint
