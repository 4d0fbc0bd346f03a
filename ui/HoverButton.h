#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// The physical push button behind every control. So far only its events: listeners attach to
// onButtonDown (raised after an accepted press), onButtonUp, onButtonIsPressed (every frame while
// held) and onButtonDownBtn (with the button). The cap that follows the fingertip comes with the
// button's own work; until then code and replays raise the events through Press and Release.
class HoverButton : public Component {
public:
    EventList<> onButtonDown;
    Event<HoverButton*> onButtonDownBtn;
    EventList<> onButtonUp;
    EventList<> onButtonIsPressed;

    float buttonEventDelay = 0.3f;

    // An accepted press: onButtonDown and then onButtonDownBtn, buttonEventDelay seconds later.
    void Press();
    // An accepted release: onButtonUp, buttonEventDelay seconds later.
    void Release();

private:
    Routine RaiseDownAfterDelay();
    Routine RaiseUpAfterDelay();
};

}  // namespace ballpoint
