/*
 * Looks the module up on every call and caches nothing, so the store returned is the current
 * engine's.
 */
#include "engine/settings/Settings.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/settings/SettingsModule.h"

namespace ballpoint {

SettingsStore& Settings::Store() {
    SettingsModule* module = Engine::FindModule<SettingsModule>();
    assert(module && "the engine has no settings module");
    return module->Store();
}

}  // namespace ballpoint
