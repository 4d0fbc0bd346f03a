/*
 * Reads the knob's local x every frame, turns it into a whole percentage and raises the event when
 * that differs from the last frame's.
 */
#include "interaction/Slider.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Slider> REGISTRATION("Slider");
}  // namespace

void Slider::Describe(Describer<Slider>& describer) {
    describer.Field("slideRangeLow", &Slider::slideRangeLow)
        .Field("slideRangeHigh", &Slider::slideRangeHigh)
        .Field("onSliderChange", &Slider::onSliderChange);
}

float Slider::SlidePercentage() const { return Mathf::Clamp(_slidePercentage, 0.0f, 100.0f); }

void Slider::OnFirstActive() {
    if (const ConfigurableJoint* joint = GetComponent<ConfigurableJoint>()) {
        const float limit = joint->LinearLimit().limit;
        slideRangeLow = -limit;
        slideRangeHigh = limit;
    }
    // Worked out once, so changing either end later does not change the divisor used every frame.
    slideRange = slideRangeHigh - slideRangeLow;
}

void Slider::OnEveryFrame() {
    // The range is symmetric about the local origin, so the high end serves as the offset.
    const float ratio = (slideRangeHigh + (GetTransform().LocalPosition().x - 0.001f)) / slideRange;
    // The 0.001 taken off above is made up by rounding up: with a range of ±0.15, x = 0 gives
    // about 49.67 and so 50, and x = 0.15 gives about 99.67 and so 100.
    _slidePercentage = static_cast<float>(Mathf::CeilToInt(ratio * 100.0f));
    if (_slidePercentage != lastSliderPercentage) OnSliderChange(_slidePercentage);
    lastSliderPercentage = _slidePercentage;
}

}  // namespace ballpoint
