#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace ballpoint {

// Covers and clears the view. Fade level 0 is a clear view, 1 fully covered by FadeColor;
// DoFadeIn covers, DoFadeOut clears. So far the level moves at the fade speeds towards its target
// every frame; the covering image in front of the camera and the scene-load fade come with the
// fader's own work.
class ScreenFader : public Component {
public:
    static void Describe(Describer<ScreenFader>& describer);

    Color FadeColor = Color::Black();
    float FadeInSpeed = 6;
    float FadeOutSpeed = 6;

    virtual void DoFadeIn() { _target = 1; }
    virtual void DoFadeOut() { _target = 0; }
    virtual void SetFadeLevel(float fadeLevel) { _target = fadeLevel; }

    float CurrentLevel() const { return _level; }
    float TargetLevel() const { return _target; }

protected:
    void OnEveryFrame() override;

private:
    float _level = 0;
    float _target = 0;
};

}  // namespace ballpoint
