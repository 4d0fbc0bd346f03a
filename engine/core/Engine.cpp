/*
 * Runs the frame and moves components through their life cycle. CreateComponent and
 * ComponentGoesLive bring a component in, file it in the per-frame hook lists and queue it for
 * OnFirstActive; ComponentLeavesLive takes it out again. Destruction calls the last hooks, retires
 * the objects and buries them, which keeps their memory until late in the frame so that code still
 * running in them stays valid. Hook lists, queues and routines belong to the one current engine,
 * while the table of missing hooks is shared by the whole process.
 */
#include "engine/core/Engine.h"

#include <cassert>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/UpdateOrder.h"

namespace ballpoint {

namespace {

Engine* _current = nullptr;

// Which per-frame hooks each component type lacks, learnt the first time a base hook is reached.
using HookMask = std::uint8_t;
std::unordered_map<std::type_index, HookMask>& MissingHooks() {
    // Transform starts with all three hook bits set, so transforms are not put in a hook list even
    // once.
    static std::unordered_map<std::type_index, HookMask> missing{{typeid(Transform), 0b111}};
    return missing;
}

}  // namespace

// The components that take one per-frame hook, by update order and, within one order, in the order
// they went live. Removal leaves a hole so that a running pass is never disturbed; holes are
// squeezed out between passes. A pass reaches components added while it runs when their order
// is still to come (map nodes and bucket indices stay valid through insertion), and calls no
// component twice (one switched off and on again within a pass keeps its mark).
class Engine::HookList {
public:
    explicit HookList(int hook) : _hook(hook) {}

    // The slot is the component's index in its bucket, so the third one added gets slot 2 and
    // Remove needs no search through the items. The component must not be in the list already, and
    // its update order must stay the same while it is, because Remove finds the bucket by that
    // order.
    void Add(Component& component) {
        Bucket& bucket = _buckets[component._updateOrder];
        component._hookSlot[_hook] = static_cast<std::uint32_t>(bucket.items.size());
        bucket.items.push_back(&component);
        ++_count;
    }

    void Remove(Component& component) {
        const std::uint32_t slot = component._hookSlot[_hook];
        // Removing a component that is not listed does nothing, so callers may remove without
        // checking first.
        if (slot == Component::NO_SLOT) return;
        Bucket& bucket = _buckets.find(component._updateOrder)->second;
        bucket.items[slot] = nullptr;
        ++bucket.holes;
        component._hookSlot[_hook] = Component::NO_SLOT;
        --_count;
    }

    template <class Call>
    void Run(Call&& call) {
        ++_running;
        // Passes count from 1 while a component's marks start at 0, so a new component is not
        // mistaken for one already called.
        const std::uint32_t pass = ++_pass;
        for (auto& [order, bucket] : _buckets) {
            // Those that join the running order wait for the next pass; later orders take them now.
            const std::size_t count = bucket.items.size();
            for (std::size_t i = 0; i < count; ++i) {
                // Read afresh by index each time: a hook may add to this bucket and move its
                // storage, or remove a component further on and leave null here.
                Component* component = bucket.items[i];
                if (!component || component->_hookPass[_hook] == pass) continue;
                component->_hookPass[_hook] = pass;
                call(*component);
            }
        }
        --_running;
        Compact();
    }

    std::size_t Count() const { return _count; }

private:
    struct Bucket {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    void Compact() {
        // Nested runs are counted, so items move only after the outermost one has ended; moving
        // them earlier would shift the indices a pass is using.
        if (_running > 0) return;
        for (auto& [order, bucket] : _buckets) {
            // Squeezes only when at least a quarter of the entries are holes: with 10 entries, 2
            // holes are left alone (8 < 10) and 3 are squeezed out (12 >= 10).
            if (bucket.holes == 0 || bucket.holes * 4 < bucket.items.size()) continue;
            std::size_t kept = 0;
            for (Component* component : bucket.items) {
                if (!component) continue;
                // The slot must follow the component to its new index, or a later Remove would
                // clear someone else's entry. Relative order is kept.
                component->_hookSlot[_hook] = static_cast<std::uint32_t>(kept);
                bucket.items[kept++] = component;
            }
            bucket.items.resize(kept);
            bucket.holes = 0;
        }
    }

    int _hook;
    std::map<int, Bucket> _buckets;
    std::size_t _count = 0;
    std::uint32_t _pass = 0;
    int _running = 0;
};

Engine::Engine(EngineSettings settings)
    : _settings(settings), _clock(settings.clock, settings.frameTime, settings.maximumDeltaTime) {
    assert(_current == nullptr && "one engine at a time");
    _current = this;
    _time.fixedDeltaTime = settings.fixedDeltaTime;
    _routines = std::make_unique<RoutineScheduler>(_time);
    _scenes = std::make_unique<SceneManager>(*this);
    // Lists are created in hook order, so a hook's number is also its index in _hookLists.
    for (int hook = 0; hook < Component::HOOK_COUNT; ++hook) _hookLists.push_back(std::make_unique<HookList>(hook));
}

Engine::~Engine() {
    // Shutdown runs while this is still the current engine, because the hooks it triggers may call
    // Engine::Current().
    Shutdown();
    _current = nullptr;
}

Engine& Engine::Current() {
    assert(_current && "no engine is running");
    return *_current;
}

Engine* Engine::CurrentOrNull() { return _current; }

std::uint64_t Engine::NextModuleVersion() {
    static std::uint64_t version = 0;
    // The first version is 1, so the 0 that FindModule's cache starts with cannot match and the
    // first call looks the module up.
    return ++version;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFrame() {
    AdvanceClock();
    for (auto& module : _modules) module->PollInput(*this);
    RunFirstActive();
    RunPhysicsSteps();
    RunHookList(Component::EVERY_FRAME);
    _routines->ResumeFrameWaits();
    for (auto& module : _modules) module->AdvanceAfterFrame(*this, _time.deltaTime, _time.unscaledDeltaTime);
    RunHookList(Component::AFTER_EVERY_FRAME);
    for (auto& module : _modules) module->Render(*this);
    _routines->ResumeEndOfFrameWaits();
    CarryOutDeferredDestruction();
    _scenes->CarryOutPendingLoads();
    // Freed only after the passes, routines and deferred destruction, so a component that destroys
    // itself inside a hook still has its memory when that hook returns. Whatever is buried later
    // in this frame waits for the next one.
    _buriedObjects.clear();
    _buriedComponents.clear();
    // _quitSent is shared with Shutdown, so the notice goes out once whichever comes first.
    if (_quitRequested && !_quitSent) {
        _quitSent = true;
        BroadcastToLiveComponents([](Component& component, bool) { component.OnApplicationQuit(); }, true);
    }
    for (auto& module : _modules) module->EndOfFrame(*this);
}

// Time scale affects game time only: a 0.02 s frame at scale 0.5 adds 0.02 to realTime and 0.01 to
// gameTime.
void Engine::AdvanceClock() {
    const float frameTime = _clock.NextFrameTime();
    ++_time.frameCount;
    _time.unscaledDeltaTime = frameTime;
    _time.deltaTime = frameTime * _time.timeScale;
    _time.realTime += frameTime;
    _time.gameTime += _time.deltaTime;
}

void Engine::RunFirstActive() {
    // Components enabled by an OnFirstActive get theirs in the same pass.
    for (std::size_t i = 0; i < _firstActiveQueue.size(); ++i) {
        // The queue is walked by index because OnFirstActive can make it grow. Entries are Refs,
        // so a component destroyed while waiting gives null.
        Component* component = _firstActiveQueue[i].Get();
        if (!component) continue;
        // Cleared before the live test, so a component that was switched off before its turn can
        // be queued again when it next goes live.
        component->_firstActiveQueued = false;
        if (!component->_live || component->_firstActiveDone) continue;
        component->_firstActiveDone = true;
        component->OnFirstActive();
    }
    _firstActiveQueue.clear();
}

void Engine::RunPhysicsSteps() {
    const float step = _time.fixedDeltaTime;
    // Time left over carries into later frames: with a step of 0.02, a 0.05 s frame runs two steps
    // and keeps 0.01.
    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    // The tolerance keeps a frame exactly one step long from ever running zero steps.
    while (_fixedAccumulator + 1e-6 >= step && steps < _settings.maximumPhysicsStepsPerFrame) {
        _time.inPhysicsStep = true;
        RunHookList(Component::PHYSICS_STEP);
        for (auto& module : _modules) module->SimulatePhysicsStep(*this, step);
        _time.inPhysicsStep = false;
        _fixedAccumulator -= step;
        ++steps;
    }
    // When the step limit is reached, at most one step of the backlog is kept, so that a slow
    // frame does not burden the following ones. With a step of 0.02 and a limit of 8, a 0.25 s
    // frame simulates 0.16, and the remaining 0.09 is cut to 0.02.
    if (steps == _settings.maximumPhysicsStepsPerFrame) _fixedAccumulator = std::min<double>(_fixedAccumulator, step);
}

// A component reached by a pass before its first-active turn (it went live earlier in this frame)
// gets OnFirstActive first, and the hook only if it is still in the list afterwards.
template <class Hook>
void Engine::CallHook(Component& component, int hook, Hook&& call) {
    if (!component._firstActiveDone) {
        // Set before the call, so that RunFirstActive skips the component when it reaches the
        // entry still waiting in the queue.
        component._firstActiveDone = true;
        component.OnFirstActive();
        if (component._hookSlot[hook] == Component::NO_SLOT) return;
    }
    call(component);
}

void Engine::RunHookList(int hook) {
    HookList& list = *_hookLists[static_cast<std::size_t>(hook)];
    switch (hook) {
        case Component::EVERY_FRAME:
            list.Run([](Component& component) { CallHook(component, Component::EVERY_FRAME, [](Component& c) { c.OnEveryFrame(); }); });
            break;
        case Component::AFTER_EVERY_FRAME:
            list.Run([](Component& component) {
                CallHook(component, Component::AFTER_EVERY_FRAME, [](Component& c) { c.OnAfterEveryFrame(); });
            });
            break;
        case Component::PHYSICS_STEP:
            list.Run([](Component& component) { CallHook(component, Component::PHYSICS_STEP, [](Component& c) { c.OnPhysicsStep(); }); });
            break;
        default: break;
    }
}

std::size_t Engine::EveryFrameCount() const { return _hookLists[Component::EVERY_FRAME]->Count(); }

std::size_t Engine::PhysicsStepCount() const { return _hookLists[Component::PHYSICS_STEP]->Count(); }

// Records the hook's bit for the component's dynamic type, for example 1 << 2 = 4 for
// PHYSICS_STEP, so AddToHookLists leaves out that list for later components of the type. Those
// already listed drop out one by one as their own base hook is reached. The removal only leaves a
// hole, which is why it may happen in the middle of a pass.
void Engine::HookMissing(Component& component, int hook) {
    MissingHooks()[typeid(component)] |= static_cast<HookMask>(1u << hook);
    _hookLists[static_cast<std::size_t>(hook)]->Remove(component);
}

void Engine::CreateComponent(Component& component) {
    if (!component._created) {
        component._created = true;
        component.OnCreated();
    }
    // A copy that destroys itself at creation (a duplicate single instance) never goes live.
    if (component.IsAlive() && component._enabled && !component._live && !component._destroyRequested &&
        component._owner->ActiveInHierarchy() && !component._owner->IsBeingDestroyed()) {
        ComponentGoesLive(component);
    }
}

// The order of steps matters. The update order must be known before the component is added, as it
// chooses the bucket. OnEnabled comes last, with _live already set, so a component that disables
// itself there is taken out properly through SetEnabled.
void Engine::ComponentGoesLive(Component& component) {
    component._live = true;
    component._updateOrder = UpdateOrder::Of(typeid(component));
    if (component._ticking) AddToHookLists(component);
    if (!component._firstActiveDone && !component._firstActiveQueued) {
        component._firstActiveQueued = true;
        _firstActiveQueue.emplace_back(&component);
    }
    component.OnEnabled();
}

void Engine::AddToHookLists(Component& component) {
    HookMask missing = 0;
    if (auto known = MissingHooks().find(typeid(component)); known != MissingHooks().end()) missing = known->second;
    for (int hook = 0; hook < Component::HOOK_COUNT; ++hook) {
        if (!(missing & (1u << hook))) _hookLists[static_cast<std::size_t>(hook)]->Add(component);
    }
}

// Only list membership changes here; the component stays live and gets neither OnEnabled nor
// OnDisabled.
void Engine::TickingChanged(Component& component) {
    if (component._ticking) {
        AddToHookLists(component);
    } else {
        RemoveFromHookLists(component);
    }
}

void Engine::ComponentLeavesLive(Component& component) {
    // Cleared before OnDisabled, so a SetEnabled(false) from inside that hook does not start the
    // same transition again.
    component._live = false;
    RemoveFromHookLists(component);
    component.OnDisabled();
}

void Engine::RemoveFromHookLists(Component& component) {
    for (auto& list : _hookLists) list->Remove(component);
}

void Engine::ScheduleDestroy(SceneObject& object) {
    // The flag keeps an object from being queued twice. The queue holds Refs, so one destroyed
    // immediately in the meantime is skipped later.
    if (!object.IsAlive() || object._destroyRequested) return;
    object._destroyRequested = true;
    _destroyObjects.emplace_back(&object);
}

void Engine::ScheduleDestroy(Component& component) {
    if (!component.IsAlive() || component._destroyRequested) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("The transform of '" + component.Name() + "' cannot be destroyed on its own.");
        return;
    }
    component._destroyRequested = true;
    _destroyComponents.emplace_back(&component);
}

// Works in separate passes over the hierarchy: disabled hooks, then routines and OnDestroyed, then
// retiring the components, and last the objects themselves. No component is retired by these
// passes until the OnDestroyed pass is over, so a hook can still reach its siblings and children.
void Engine::DestroyObjectNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    object._destroyRequested = true;
    // Disabled hooks first, top down, while the whole hierarchy is still there.
    object.RefreshActiveInHierarchy();
    object.VisitHierarchy(
        [this](SceneObject& node) {
            for (const auto& component : node._components) {
                if (!component->IsAlive()) continue;
                _routines->StopAllOwnedBy(*component);
                // OnDestroyed pairs with OnCreated: a component whose object was never active gets
                // neither.
                if (component->_created) component->OnDestroyed();
            }
            return true;
        },
        true);
    object.VisitHierarchy(
        [this](SceneObject& node) {
            for (const auto& component : node._components) {
                RemoveFromHookLists(*component);
                component->Retire();
            }
            return true;
        },
        true);
    // Detach hands over ownership of the object, which then passes to the buried list instead of
    // being freed here.
    std::unique_ptr<SceneObject> owned = object.Detach();
    owned->VisitHierarchy(
        [](SceneObject& node) {
            node.Retire();
            return true;
        },
        true);
    Bury(std::move(owned));
}

void Engine::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("The transform of '" + component.Name() + "' cannot be destroyed on its own.");
        return;
    }
    component._destroyRequested = true;
    // Gives OnDisabled before OnDestroyed, and only to a component that is live.
    if (component._live) ComponentLeavesLive(component);
    _routines->StopAllOwnedBy(component);
    if (component._created) component.OnDestroyed();
    // OnDestroyed may have switched the component off and on again, as it still counts as alive
    // there, so the lists are cleared once more before it is retired.
    RemoveFromHookLists(component);
    component.Retire();
    auto& owned = component._owner->_components;
    auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& item) { return item.get() == &component; });
    if (found == owned.end()) return;
    // Moved out before the erase, which would otherwise delete the component while one of its own
    // methods may still be running.
    std::unique_ptr<Component> buried = std::move(*found);
    owned.erase(found);
    Bury(std::move(buried));
}

void Engine::Bury(std::unique_ptr<SceneObject> object) { _buriedObjects.push_back(std::move(object)); }

void Engine::Bury(std::unique_ptr<Component> component) { _buriedComponents.push_back(std::move(component)); }

void Engine::CarryOutDeferredDestruction() {
    // Destroyed hooks may ask for more destruction; that is carried out in this frame too.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Taking the batch into a local lets hooks queue more destruction without disturbing this
        // loop; the outer loop picks up the additions. In each round components go before objects.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* object = ref.Get()) DestroyObjectNow(*object);
        }
    }
}

void Engine::BroadcastToLiveComponents(void (*call)(Component&, bool), bool value) {
    // The live components are gathered first, because a hook may add or destroy objects and so
    // upset the walk. Those destroyed by an earlier call give null and are skipped; those that go
    // live during the broadcast are not called.
    std::vector<Ref<Component>> live;
    for (Scene* scene : _scenes->LoadedScenes()) {
        for (const auto& root : scene->RootObjects()) {
            root->VisitHierarchy(
                [&live](SceneObject& object) {
                    for (const auto& component : object._components) {
                        if (component->_live) live.emplace_back(component.get());
                    }
                    return true;
                },
                false);
        }
    }
    for (auto& ref : live) {
        if (Component* component = ref.Get()) call(*component, value);
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    BroadcastToLiveComponents([](Component& component, bool value) { component.OnApplicationPause(value); }, paused);
}

void Engine::NotifyApplicationFocus(bool focused) {
    BroadcastToLiveComponents([](Component& component, bool value) { component.OnApplicationFocus(value); }, focused);
}

void Engine::Shutdown() {
    // An explicit Shutdown followed by the destructor does the work once.
    if (_shutDown) return;
    _shutDown = true;
    if (!_quitSent) {
        _quitSent = true;
        BroadcastToLiveComponents([](Component& component, bool) { component.OnApplicationQuit(); }, true);
    }
    // Scenes go before the modules, so component hooks that run during unloading can still find
    // them.
    _scenes->UnloadAll();
    _routines->StopAll();
    _buriedObjects.clear();
    _buriedComponents.clear();
    while (!_modules.empty()) {
        _modules.pop_back();
        // Modules are destroyed last added first. The new version makes FindModule search again
        // rather than return a cached pointer to a module that is gone.
        _moduleVersion = NextModuleVersion();
    }
}

// Only sets a flag; RunFrame sends the quit notice near the end of the frame. An engine must be
// running.
void Application::Quit() { Engine::Current().RequestQuit(); }

bool Application::IsQuitting() { return Engine::Current().QuitRequested(); }

}  // namespace ballpoint
