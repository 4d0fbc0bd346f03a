/*
 * Hands the owner of any collider entering the trigger to PieceEraser, which decides whether it is
 * a drawn piece.
 */
#include "drawing/StaticRubber.h"

#include "drawing/PieceEraser.h"
#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

namespace {
const ComponentRegistration<StaticRubber> REGISTRATION("StaticRubber");
}  // namespace

void StaticRubber::Describe(Describer<StaticRubber>&) {}

void StaticRubber::OnTriggerEnter(Collider& other) { PieceEraser::Erase(other.Owner()); }

}  // namespace ballpoint
