/*
 * Turns its object a little each frame, scaled by the frame time: at speed 10, a 0.02 s frame
 * turns it by 0.2 degrees.
 */
#include "props/Rotate.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<Rotate> REGISTRATION("Rotate");
}  // namespace

void Rotate::Describe(Describer<Rotate>& describer) { describer.Field("speed", &Rotate::speed); }

void Rotate::OnEveryFrame() { GetTransform().Rotate(Vector3::Down(), speed * Time::DeltaTime(), Space::Self); }

}  // namespace ballpoint
