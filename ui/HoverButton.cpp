#include "ui/HoverButton.h"

namespace ballpoint {

void HoverButton::Press() { StartRoutine(RaiseDownAfterDelay()); }

void HoverButton::Release() { StartRoutine(RaiseUpAfterDelay()); }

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
