// The order in which the game's components run within each phase of a frame; every type not
// named here runs afterwards, at UpdateBand::DEFAULT. One frame, in this order:
//   the input bridge refreshes the controllers' state;
//   the hand-tracking system chooses hands or controllers and sets its grabbers' force flags;
//   stroke drawing extends the strokes of both hands and spends paint;
//   hover buttons follow the fingertips and raise their events.
// Recorded input replays only in the order it was recorded in: a change here re-records them.
#include "drawing/DrawAndGrabManager.h"
#include "engine/core/UpdateOrder.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const bool _declared = [] {
    UpdateOrder::Declare<InputBridge>(UpdateBand::INPUT);
    UpdateOrder::Declare<HandTrackingSystem>(UpdateBand::HANDS);
    UpdateOrder::Declare<DrawAndGrabManager>(UpdateBand::DRAWING);
    UpdateOrder::Declare<HoverButton>(UpdateBand::UI);
    return true;
}();

}  // namespace

}  // namespace ballpoint
