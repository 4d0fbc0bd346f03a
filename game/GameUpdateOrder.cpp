// The order in which the game's components run within each phase of a frame; every type not
// named here runs afterwards, at UpdateBand::DEFAULT. One frame, in this order:
//   the input bridge refreshes the controllers' state;
//   the hand-tracking system chooses hands or controllers and sets its grabbers' force flags;
//   the controller hands read their controllers and pose their models;
//   stroke drawing extends the strokes of both hands and spends paint;
//   each grabber's reach sorts out its candidates, then the grabber grabs or lets go;
//   the controller hands switch their solid colliders by shape and by what their grabbers now
//   hold, so that a hand that has just grabbed is not solid in the next physics step;
//   held grabbables fly, keep their contacts and pass the hand's input on (and, every physics
//   step, are steered toward the hand after the hands' velocity trackers have measured them);
//   hover buttons follow the fingertips and raise their events.
// Recorded input replays only in the order it was recorded in: a change here re-records them.
#include "drawing/DrawAndGrabManager.h"
#include "engine/core/UpdateOrder.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/Grabber.h"
#include "interaction/VelocityTracker.h"
#include "rig/HandCollision.h"
#include "rig/HandController.h"
#include "ui/HoverButton.h"
#include "ui/LevelButton.h"

namespace ballpoint {

namespace {

const bool _declared = [] {
    UpdateOrder::Declare<InputBridge>(UpdateBand::INPUT);
    UpdateOrder::Declare<HandTrackingSystem>(UpdateBand::HANDS);
    UpdateOrder::Declare<HandController>(UpdateBand::HANDS + 1);
    UpdateOrder::Declare<DrawAndGrabManager>(UpdateBand::DRAWING);
    UpdateOrder::Declare<GrabbablesInTrigger>(UpdateBand::GRABBERS);
    UpdateOrder::Declare<VelocityTracker>(UpdateBand::GRABBERS);
    UpdateOrder::Declare<Grabber>(UpdateBand::GRABBERS + 1);
    UpdateOrder::Declare<HandCollision>(UpdateBand::GRABBERS + 2);
    UpdateOrder::Declare<Grabbable>(UpdateBand::HELD_OBJECTS);
    UpdateOrder::Declare<HoverButton>(UpdateBand::UI);
    UpdateOrder::Declare<LevelButton>(UpdateBand::UI);
    return true;
}();

}  // namespace

}  // namespace ballpoint
