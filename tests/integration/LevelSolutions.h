#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace ballpoint {

class ControllerPlayer;
class LevelManager;

// How a person with a headset solves a level, every control by hand: slide the knobs, draw the
// strokes with the trigger (each a run of straight moves between its points), push START, and
// steer the ball along its route with the table's lever, leaning it the way the ball should go
// while the ball is slow that way. Positions are in the world, which the levels put at the
// tracking origin.
struct LevelSolution {
    std::string scene;
    // How far the ball speed and the draw size knobs are slid along the table's x, from where they
    // start in the middle of their tracks (zero: left alone).
    float speedKnob = 0;
    float widthKnob = 0;
    std::vector<std::vector<Vector3>> strokes;
    // The ball's way, from its start to a point on the finish.
    std::vector<Vector3> route;
    // Below this speed along the route the lever leans.
    float rollingSpeed = 0.3f;
};

// Parallel strokes along `path`, one for each (sideways, up) offset from it, sideways to the right
// of the way the path runs: a bridge of rails, or a trough when the outer rails are higher.
struct RailOffset {
    float side;
    float up;
};
std::vector<std::vector<Vector3>> Rails(const std::vector<Vector3>& path, const std::vector<RailOffset>& offsets);

// Level1 to Level12, in order.
const std::vector<LevelSolution>& LevelSolutions();
// The solution of `scene`, which is one of them.
const LevelSolution& LevelSolutionOf(const std::string& scene);

// In the loaded level of `solution`, a second after it loaded: every block a hint asks for carried
// into it, the knobs and the strokes.
void SetUpAndDraw(ControllerPlayer& player, const LevelSolution& solution);
// START pushed, then the lever held and leaned along the route until the level is completed or
// `maxFrames` have gone; the hand lets go of the lever and moves away. Whether it was completed.
bool StartAndSteer(ControllerPlayer& player, const LevelSolution& solution, int maxFrames);
// The whole solution; a step that does not come about fails the calling test.
void PlayLevelSolution(ControllerPlayer& player, const LevelSolution& solution);

}  // namespace ballpoint
