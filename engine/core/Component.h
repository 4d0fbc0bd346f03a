#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class Collider;
struct Collision;
class Engine;
class SceneObject;
class Transform;

// Behaviour attached to a scene object. Derive and override the hooks you need; each hook is called
// only for components that override it, so a component without per-frame work costs nothing per
// frame. Never call a base hook from an override.
//
// Order for one component (see Engine.h for the frame):
//   OnCreated    once, when its object is first active in a loaded scene (even if the component is
//                disabled), right away inside AddComponent when that is already so;
//   OnEnabled    each time it becomes enabled and active in hierarchy; OnDisabled the reverse;
//   OnFirstActive once, before its first per-frame or per-step hook: in phase 2 of the next frame it
//                is enabled, or at once in a pass that reaches it earlier (see UpdateOrder.h);
//   OnDestroyed  once, after OnDisabled, when it or its object is destroyed (only if OnCreated ran).
class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in hierarchy in a loaded scene.
    bool IsActiveAndEnabled() const { return _live; }

    // Switches this one component's per-frame and per-step hooks off and on (on when created). A
    // component that does not tick is in no hook list: thousands of idle ones cost nothing per
    // frame. Switched on during a pass, it runs in that pass if its update order is still to come.
    void SetTicking(bool ticking);
    bool IsTicking() const { return _ticking; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait. Refused, with
    // a warning, while the object is inactive. Deactivating or destroying the object stops it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstActive() {}
    virtual void OnEveryFrame();
    virtual void OnAfterEveryFrame();
    virtual void OnPhysicsStep();
    virtual void OnCollisionStart(const Collision&) {}
    virtual void OnCollisionContinue(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class ContactHooks;
    friend class RoutineScheduler;

    enum Hook : int { EVERY_FRAME = 0, AFTER_EVERY_FRAME = 1, PHYSICS_STEP = 2, HOOK_COUNT = 3 };
    static constexpr std::uint32_t NO_SLOT = 0xffffffffu;

    // The base versions of the per-frame hooks report that the type does not override them.
    void NoteHookMissing(Hook hook);

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _firstActiveDone = false;
    bool _firstActiveQueued = false;
    bool _destroyRequested = false;
    bool _ticking = true;
    int _routineCount = 0;
    int _updateOrder = 0;  // taken from UpdateOrder when it goes live
    std::uint32_t _hookSlot[HOOK_COUNT] = {NO_SLOT, NO_SLOT, NO_SLOT};
    std::uint32_t _hookPass[HOOK_COUNT] = {0, 0, 0};  // the last pass of each list that called it
};

}  // namespace ballpoint

// Scene objects and components are used together; one include gives both.
#include "engine/core/SceneObject.h"
