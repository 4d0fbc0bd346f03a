#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// A knob sliding along its local x axis that reports a whole-number percentage: 0 at
// slideRangeLow, 100 at slideRangeHigh. The hand moves the knob through its Grabbable and the
// configurable joint authored on it; the slider only reads where the knob is.
//
// When first active, a configurable joint on the same object sets the range to minus and plus its
// linear limit, so the knob's travel and the range agree. The range is taken as symmetric about
// the knob's local origin. Every frame the knob's local x gives the value (rounded up to a whole
// percent, not clamped: a knob pushed past the range reports below 0 or above 100); a value that
// differs from the previous frame's is reported through OnSliderChange, the first frame included,
// since the previous value starts at 0.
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
