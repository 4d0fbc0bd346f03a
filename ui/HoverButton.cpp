#include "ui/HoverButton.h"

#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "input/ControllerHand.h"
#include "rig/PlayerVR.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HoverButton> REGISTRATION("HoverButton");

std::vector<HoverButton*>& Touched() {
    static std::vector<HoverButton*> touched;
    return touched;
}

}  // namespace

const std::vector<HoverButton*>& HoverButton::TouchedButtons() { return Touched(); }

void HoverButton::SetTouched(bool touched) {
    if (touched == _touched) return;
    _touched = touched;
    if (touched) {
        Touched().push_back(this);
    } else {
        std::erase(Touched(), this);
    }
}

void HoverButton::Describe(Describer<HoverButton>& describer) {
    describer.Field("buttonEventDelay", &HoverButton::buttonEventDelay)
        .Field("pressRadius", &HoverButton::pressRadius)
        .Field("onButtonDown", &HoverButton::onButtonDown)
        .Field("onButtonUp", &HoverButton::onButtonUp)
        .Field("onButtonIsPressed", &HoverButton::onButtonIsPressed)
        .Method("Press", &HoverButton::Press)
        .Method("Release", &HoverButton::Release);
}

void HoverButton::Press() { StartRoutine(RaiseDownAfterDelay()); }

void HoverButton::Release() { StartRoutine(RaiseUpAfterDelay()); }

void HoverButton::OnEveryFrame() {
    const bool touched = FingertipTouches();
    if (touched && !_touched) Press();
    if (!touched && _touched) Release();
    SetTouched(touched);
    if (_touched) onButtonIsPressed.Invoke();
}

// A fingertip that was on a disabled button must press it anew; a destroyed one is disabled first.
void HoverButton::OnDisabled() { SetTouched(false); }

bool HoverButton::FingertipTouches() const {
    const Collider* collider = Owner().GetComponent<Collider>();
    const bool hasTrigger = collider && collider->IsTrigger() && collider->IsEnabled();
    if (!hasTrigger && pressRadius <= 0) return false;
    const PlayerVR* player = PlayerVR::Instance();
    if (!player) return false;
    for (ControllerHand hand : {ControllerHand::Left, ControllerHand::Right}) {
        if (!player->GetIndexTipTransform(hand)) continue;
        const Vector3 tip = player->GetIndexTipPosition(hand);
        if (hasTrigger && collider->WorldBounds().Contains(tip)) return true;
        if (pressRadius > 0 && Vector3::Distance(tip, GetTransform().Position()) <= pressRadius) return true;
    }
    return false;
}

Routine HoverButton::RaiseDownAfterDelay() {
    co_await WaitSeconds{buttonEventDelay};
    onButtonDown.Invoke();
    onButtonDownBtn.Raise(this);
}

Routine HoverButton::RaiseUpAfterDelay() {
    co_await WaitSeconds{buttonEventDelay};
    onButtonUp.Invoke();
}

}  // namespace ballpoint
