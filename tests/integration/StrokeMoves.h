#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

namespace ballpoint::StrokeMoves {

// How a steady hand draws with a scripted player that can MoveTipTo, Wait and SetDrawing. It keeps
// still a moment either side of pressing and of letting go, so that a stroke starts and ends where
// the tip is, not on the way there.

inline constexpr int STILL_FRAMES = 3;
inline constexpr int APPROACH_FRAMES = 30;
inline constexpr int LIFT_FRAMES = 15;

template <class Player>
void PressToDraw(Player& player) {
    player.Wait(STILL_FRAMES);
    player.SetDrawing(true);
    player.Wait(STILL_FRAMES);
}

// Lets go where the tip is and lifts it to `above`.
template <class Player>
void LiftOff(Player& player, Vector3 above) {
    player.SetDrawing(false);
    player.Wait(STILL_FRAMES);
    player.MoveTipTo(above, LIFT_FRAMES);
}

// A stroke through `points`: down onto the first from `lift` above it, each leg drawn in
// `legFrames(from, to)` frames, and lifted as high off the last.
template <class Player, class LegFrames>
void DrawFromAbove(Player& player, const std::vector<Vector3>& points, Vector3 lift, LegFrames legFrames) {
    player.MoveTipTo(points.front() + lift, APPROACH_FRAMES);
    player.MoveTipTo(points.front(), LIFT_FRAMES);
    PressToDraw(player);
    for (std::size_t i = 1; i < points.size(); ++i) player.MoveTipTo(points[i], legFrames(points[i - 1], points[i]));
    LiftOff(player, points.back() + lift);
}

}  // namespace ballpoint::StrokeMoves
