#pragma once

namespace ballpoint {

class ControllerPlayer;
class LevelSession;

// The tutorial as a person with a headset goes through it, from its first page to Level1, every
// control by hand: on each page it does what the page asks (draws the path over the gap with the
// trigger, slides the ball speed knob up, pushes START, steers the ball home with the lever) and
// then pushes NEXT with its fingertip; on the last page it waits for FINISH to appear and pushes
// it. Pages are told apart by their objects' names, so the pages may be reordered or added to.
// It stops once Level1 is loading; a step that does not come about fails the calling test.
void PlayTutorial(LevelSession& session, ControllerPlayer& player);

}  // namespace ballpoint
