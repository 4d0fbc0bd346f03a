/*
 * Answers for an input subsystem by looking its name up in the engine's XRModule on every call, so
 * a handle keeps no pointer that could go stale. Running and supported modes come from the last
 * polled state, while the tracking origin mode is set and read through the module.
 */
#include "engine/xr/XRInputSubsystem.h"

#include "engine/core/Engine.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {

// The result points into the module's state, which the next poll rewrites, so use it at once.
const XRInputSubsystemState* Resolve(const std::string& name) {
    const XRModule* module = Engine::FindModule<XRModule>();
    if (!module) return nullptr;
    for (const XRInputSubsystemState& subsystem : module->State().inputSubsystems) {
        if (subsystem.name == name) return &subsystem;
    }
    return nullptr;
}

}  // namespace

bool XRInputSubsystem::IsRunning() const { return Resolve(_name) != nullptr; }

std::uint32_t XRInputSubsystem::SupportedTrackingOriginModes() const {
    const XRInputSubsystemState* subsystem = Resolve(_name);
    return subsystem ? subsystem->supportedOriginModes : 0;
}

bool XRInputSubsystem::TrySetTrackingOriginMode(TrackingOriginMode mode) const {
    XRModule* module = Engine::FindModule<XRModule>();
    return module && module->TrySetTrackingOriginMode(_name, mode);
}

TrackingOriginMode XRInputSubsystem::GetTrackingOriginMode() const {
    const XRModule* module = Engine::FindModule<XRModule>();
    return module ? module->CurrentTrackingOriginMode(_name) : TrackingOriginMode::Unknown;
}

}  // namespace ballpoint
