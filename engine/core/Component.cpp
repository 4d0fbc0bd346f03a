/*
 * Links a component's own flags and routine calls to the running engine. SetEnabled and SetTicking
 * store the flag first and tell the engine only when it matters at that moment; otherwise the flag
 * waits until the component goes live. The base per-frame hooks do no work but report themselves
 * as missing, which takes the component off that hook's list.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ballpoint {

Component::Component() = default;

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_owner || !IsAlive()) return;
    Engine& engine = Engine::Current();
    // Before OnCreated has run, only the flag changes; Engine::CreateComponent reads it
    // afterwards.
    if (enabled && _created && _owner->ActiveInHierarchy() && !_live) engine.ComponentGoesLive(*this);
    if (!enabled && _live) engine.ComponentLeavesLive(*this);
}

void Component::SetTicking(bool ticking) {
    if (_ticking == ticking) return;
    _ticking = ticking;
    if (_live && IsAlive()) Engine::Current().TickingChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !_owner->ActiveInHierarchy()) {
        Log::Warning("Routine not started: scene object '" + Name() + "' is inactive.");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    // With no engine there is nothing to stop, but the handle is still reset.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Routines().Stop(handle);
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Routines().StopAllOwnedBy(*this);
}

void Component::NoteHookMissing(Hook hook) { Engine::Current().HookMissing(*this, hook); }

void Component::OnEveryFrame() { NoteHookMissing(EVERY_FRAME); }

void Component::OnAfterEveryFrame() { NoteHookMissing(AFTER_EVERY_FRAME); }

void Component::OnPhysicsStep() { NoteHookMissing(PHYSICS_STEP); }

}  // namespace ballpoint
