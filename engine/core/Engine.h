#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace ballpoint {

class Component;
class SceneObject;

struct EngineSettings {
    ClockMode clock = ClockMode::Simulated;
    float frameTime = 1.0f / 72.0f;       // every frame's length with the simulated clock
    float fixedDeltaTime = 1.0f / 72.0f;  // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    int maximumPhysicsStepsPerFrame = 8;
};

// The engine: one per process at a time, reached through Engine::Current(). Owns the scenes, the
// clock, the routines and the modules (physics, tweens, rendering, ...), and runs the frame:
//   1. modules poll input;
//   2. components enabled since the last frame get OnFirstActive;
//   3. zero or more fixed steps: OnPhysicsStep hooks, then the modules simulate (and deliver the
//      step's contact callbacks);
//   (each hook list runs in update order: see UpdateOrder.h)
//   4. OnEveryFrame hooks; then routines waiting for seconds, the next frame or a condition;
//   5. modules advance (tweens, services answers);
//   6. OnAfterEveryFrame hooks;
//   7. modules render;
//   8. routines waiting for the end of the frame; deferred destruction; a pending scene load;
//      memory of destroyed objects freed; modules' end of frame (the settings store flushes).
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    void RunFrame();
    void RunFrames(int count);
    // Frame lengths from elsewhere (a replay), in place of the clock's own; see Clock.
    void SetFrameTimeSource(std::function<float()> source) { _clock.SetFrameTimeSource(std::move(source)); }

    // Added modules take part from the next phase on; later modules run after earlier ones.
    template <class M>
    M& AddModule(std::unique_ptr<M> module);
    // The one way to reach a module: the current engine's module of type M (or derived from it);
    // null with no engine or no such module. Cached per type, so it is cheap in every frame.
    template <class M>
    static M* FindModule();

    SceneManager& Scenes() { return *_scenes; }
    RoutineScheduler& Routines() { return *_routines; }
    TimeState& Time() { return _time; }
    const EngineSettings& Configuration() const { return _settings; }

    // Quitting happens at the end of the frame in which it was asked for.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    // Sends the quit notice (once), destroys every scene object and then the modules.
    void Shutdown();

    // How many components the every-frame hook list calls (for tests and benchmarks).
    std::size_t EveryFrameCount() const;
    std::size_t PhysicsStepCount() const;

    // Behind Destroy and DestroyImmediate (SceneObject.h); call those.
    void ScheduleDestroy(SceneObject& object);
    void ScheduleDestroy(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);

private:
    friend class Component;
    friend class SceneObject;
    friend class SceneManager;

    class HookList;

    // Component lifecycle transitions, driven by scene objects.
    void ComponentGoesLive(Component& component);
    void ComponentLeavesLive(Component& component);
    void TickingChanged(Component& component);
    void AddToHookLists(Component& component);
    void CreateComponent(Component& component);
    void Bury(std::unique_ptr<SceneObject> object);
    void Bury(std::unique_ptr<Component> component);
    void RemoveFromHookLists(Component& component);
    void HookMissing(Component& component, int hook);

    void AdvanceClock();
    void RunFirstActive();
    void RunPhysicsSteps();
    void RunHookList(int hook);
    template <class Hook>
    static void CallHook(Component& component, int hook, Hook&& call);
    void CarryOutDeferredDestruction();
    void BroadcastToLiveComponents(void (*call)(Component&, bool), bool value);

    EngineSettings _settings;
    TimeState _time;
    Clock _clock;
    double _fixedAccumulator = 0;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    std::vector<std::unique_ptr<HookList>> _hookLists;
    std::vector<Ref<Component>> _firstActiveQueue;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<std::unique_ptr<SceneObject>> _buriedObjects;
    std::vector<std::unique_ptr<Component>> _buriedComponents;
    static std::uint64_t NextModuleVersion();
    std::uint64_t _moduleVersion = NextModuleVersion();
    bool _quitRequested = false;
    bool _quitSent = false;
    bool _shutDown = false;
};

template <class M>
M& Engine::AddModule(std::unique_ptr<M> module) {
    M& added = *module;
    _modules.push_back(std::move(module));
    _moduleVersion = NextModuleVersion();
    return added;
}

template <class M>
M* Engine::FindModule() {
    Engine* engine = CurrentOrNull();
    if (!engine) return nullptr;
    // Versions are unique across engines, so a new engine at an old address never hits the cache.
    static std::uint64_t cachedVersion = 0;
    static M* cached = nullptr;
    if (cachedVersion != engine->_moduleVersion) {
        cached = nullptr;
        for (const auto& module : engine->_modules) {
            if (auto* found = dynamic_cast<M*>(module.get())) {
                cached = found;
                break;
            }
        }
        cachedVersion = engine->_moduleVersion;
    }
    return cached;
}

// The application's quit, for game code.
class Application {
public:
    static void Quit();
    static bool IsQuitting();
};

}  // namespace ballpoint
