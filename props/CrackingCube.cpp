#include "props/CrackingCube.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
// No authored fields yet; registered so that scenes can carry it.
const ComponentRegistration<CrackingCube> REGISTRATION("CrackingCube");
}  // namespace

}  // namespace ballpoint
