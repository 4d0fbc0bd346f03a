#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "interaction/Slider.h"

namespace ballpoint {

class TextLabel;

// A settings-panel slider that sets one of the two volumes and remembers its own knob: enabled, it
// puts the knob back at the stored local x; every change of its percentage shows the number, sets
// the volume and stores the knob's local x. The music and sounds sliders differ only in their key,
// default knob position and the volume they set.
class VolumeSlider : public Slider {
public:
    // Optional; shows the percentage ("67").
    Ref<TextLabel> valueText;

    void OnSliderChange(float percentage) override;

protected:
    VolumeSlider(std::string_view knobKey, float defaultKnobX);

    void OnEnabled() override;
    virtual void SetVolume(float percentage) = 0;

private:
    void RefreshText();

    std::string_view _knobKey;
    float _defaultKnobX;
};

// Sets the music volume; its knob under "music_slider_x".
class MusicSlider final : public VolumeSlider {
public:
    static constexpr std::string_view MUSIC_SLIDER_X = "music_slider_x";
    static constexpr float DEFAULT_KNOB_X = 0.05f;

    MusicSlider() : VolumeSlider(MUSIC_SLIDER_X, DEFAULT_KNOB_X) {}
    static void Describe(Describer<MusicSlider>& describer);

protected:
    void SetVolume(float percentage) override;
};

// Sets the sounds volume; its knob under "sound_slider_x".
class SoundsSlider final : public VolumeSlider {
public:
    static constexpr std::string_view SOUND_SLIDER_X = "sound_slider_x";
    static constexpr float DEFAULT_KNOB_X = -0.075f;

    SoundsSlider() : VolumeSlider(SOUND_SLIDER_X, DEFAULT_KNOB_X) {}
    static void Describe(Describer<SoundsSlider>& describer);

protected:
    void SetVolume(float percentage) override;
};

}  // namespace ballpoint
