#pragma once

namespace ballpoint {

class Engine;

// A layer that takes part in the frame (physics, tweens, rendering, input, services, settings).
// The engine calls these in the fixed frame order; a module overrides only the phases it needs.
// Modules are owned by the engine and destroyed in reverse order of being added, after every scene
// object is gone.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Phase 1: read devices and apply tracked poses.
    virtual void PollInput(Engine&) {}
    // Phase 3, once per fixed step, after the components' physics-step hooks: simulate, then
    // deliver the step's contact callbacks.
    virtual void SimulatePhysicsStep(Engine&, float fixedDeltaTime) { (void)fixedDeltaTime; }
    // Phase 5: advance tweens, deliver platform-services answers. Both deltas are in seconds; the
    // scaled one follows the time scale.
    virtual void AdvanceAfterFrame(Engine&, float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    // Phase 7.
    virtual void Render(Engine&) {}
    // Phase 8, after deferred destruction and any scene load: persist what changed.
    virtual void EndOfFrame(Engine&) {}
};

}  // namespace ballpoint
