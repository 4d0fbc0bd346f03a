#include "props/BlockedThingsManager.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
// No authored fields yet; registered so that scenes can carry it.
const ComponentRegistration<BlockedThingsManager> REGISTRATION("BlockedThingsManager");
}  // namespace

}  // namespace ballpoint
