#pragma once

#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"

namespace ballpoint {

// The physical push button behind every control. Listeners attach to onButtonDown (raised after an
// accepted press), onButtonUp, onButtonIsPressed (every frame while held) and onButtonDownBtn (with
// the button). Code and replays may raise the events through Press and Release.
//
// Interim form, until the cap that follows the fingertip lands: a button is pressed when either
// index fingertip of the rig comes inside the world bounds of its own trigger collider, or within
// pressRadius of its transform, and released when no fingertip is there any more. A button with
// neither (no trigger, pressRadius 0) reacts to Press and Release only.
class HoverButton : public Component {
public:
    EventList<> onButtonDown;
    Event<HoverButton, HoverButton*> onButtonDownBtn;
    EventList<> onButtonUp;
    EventList<> onButtonIsPressed;

    float buttonEventDelay = 0.3f;
    // Metres around the transform that count as touching; 0 leaves only the trigger collider.
    float pressRadius = 0;

    // An accepted press: onButtonDown and then onButtonDownBtn, buttonEventDelay seconds later.
    void Press();
    // An accepted release: onButtonUp, buttonEventDelay seconds later.
    void Release();
    // A fingertip is on the button (interim fingertip pressing).
    bool IsTouched() const { return _touched; }
    // The buttons a fingertip is on now, so that nobody has to search the scenes for them.
    static const std::vector<HoverButton*>& TouchedButtons();

    static void Describe(Describer<HoverButton>& describer);

protected:
    void OnEveryFrame() override;
    void OnDisabled() override;

private:
    Routine RaiseDownAfterDelay();
    Routine RaiseUpAfterDelay();
    bool FingertipTouches() const;
    void SetTouched(bool touched);

    bool _touched = false;
};

}  // namespace ballpoint
