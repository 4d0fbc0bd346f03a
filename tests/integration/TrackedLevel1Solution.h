#pragma once

namespace ballpoint {

class LevelSession;
class TrackedHandPlayer;

// The solution of Level1 with bare hands, from the level's first frame: the pinch slides the ball
// speed knob up (the pinch grabs at first), the fingertip pushes PINCH so that the pinch draws,
// three strokes are pinched over the gap, PINCH again so that it grabs, START; a pinch takes the
// lever's knob and leans it while the ball is slow; after the result count the fingertip pushes
// NEXT. It stops once Level2 is loading; a step that does not come about fails the calling test.
void PlayLevel1WithTrackedHands(LevelSession& session, TrackedHandPlayer& player);

}  // namespace ballpoint
