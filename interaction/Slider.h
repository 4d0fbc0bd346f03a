#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// A knob sliding along its local x axis that reports a whole-number percentage: 0 at
// slideRangeLow, 100 at slideRangeHigh. Every frame the knob's position is read; a value that
// differs from the previous frame's is reported through OnSliderChange (the first frame included,
// since the previous value starts at 0). The range from a configurable joint's limit comes with
// the physical controls' own work.
class Slider : public Component {
public:
    static void Describe(Describer<Slider>& describer);

    EventList<float> onSliderChange;
    float slideRangeLow = -0.15f;
    float slideRangeHigh = 0.15f;

    // The current value clamped to 0..100.
    float SlidePercentage() const;
    // Raises onSliderChange; derived sliders extend it and call this first.
    virtual void OnSliderChange(float percentage) { onSliderChange.Invoke(percentage); }

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;

private:
    float _slidePercentage = 0;
    float lastSliderPercentage = 0;
    float slideRange = 0.3f;
};

}  // namespace ballpoint
