#pragma once

namespace ballpoint {

class ControllerPlayer;
class LevelSession;

// The solution of Level1 as a person with a headset plays it, every control by hand: from boot it
// waits for the logo to bring up the menu and pushes LEVELS and PLAY LEVEL with its fingertip; in
// the level it slides the ball speed up, draws three parallel strokes over the gap with the
// trigger, pushes START, steers the ball home with the table's lever while the ball is slow, waits
// through the result count and pushes NEXT. It stops once Level2 is loading; a step that does not
// come about fails the calling test.
enum class Level1Start { InLevel1, AtBoot };
void PlayLevel1(LevelSession& session, ControllerPlayer& player, Level1Start start);

}  // namespace ballpoint
