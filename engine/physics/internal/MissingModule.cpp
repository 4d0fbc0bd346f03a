/*
 * Finds the running physics module for a component; when there is none, it logs an error once for
 * the flag passed in, which the caller has to keep between calls.
 */
#include "engine/physics/internal/MissingModule.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsModule.h"

namespace ballpoint {

PhysicsModule* MissingModule::FindFor(const Component& component, std::string_view kind, bool& logged) {
    PhysicsModule* module = Engine::FindModule<PhysicsModule>();
    if (!module && !logged) {
        logged = true;
        Log::Error("No physics module is running: the " + std::string(kind) + " on '" + component.Owner().Name() +
                   "' does nothing.");
    }
    return module;
}

}  // namespace ballpoint
