#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"

namespace ballpoint {

// How a manager keeps itself single. The presets are the forms the game uses.
struct InstanceRule {
    // The instance survives scene loads.
    bool persistent = false;
    // Reading Instance marks what it finds as persistent; otherwise a non-duplicate marks the
    // instance persistent itself at creation.
    bool markedOnRead = true;
    // A non-duplicate stores itself at creation (else only reading Instance stores it).
    bool storedAtCreation = false;
    // A duplicate destroys its whole scene object (else only the duplicate component).
    bool duplicateDestroysObject = true;
    // When Instance finds none, it creates a scene object of this name carrying the component.
    const char* createdOnDemandAs = nullptr;

    // Found on read and made persistent then; duplicates destroy their object.
    static constexpr InstanceRule Persistent() { return {true, true, false, true, nullptr}; }
    // Like Persistent, but the first copy marks itself persistent at creation.
    static constexpr InstanceRule PersistentMarkedAtCreation() { return {true, false, false, true, nullptr}; }
    // One per scene: stored at creation; a duplicate destroys its object or only itself.
    static constexpr InstanceRule PerScene(bool duplicateDestroysObject) {
        return {false, true, true, duplicateDestroysObject, nullptr};
    }
    // One per scene, created on demand under the given name; a duplicate destroys only itself.
    static constexpr InstanceRule PerSceneCreatedOnDemand(const char* objectName) {
        return {false, true, true, false, objectName};
    }
};

// The single instance of manager T. A destroyed instance (for example by a scene load) reads as
// empty, and the next read finds or creates another.
//
//   static GameState* Instance() { return SingleInstance<GameState>::Get(RULE); }
//   void OnCreated() override { if (SingleInstance<GameState>::ClaimAtCreation(*this, RULE)) return; ... }
template <class T>
class SingleInstance {
public:
    static T* Get(const InstanceRule& rule) {
        if (T* live = _instance.Get()) return live;
        T* found = FindFirst<T>();
        if (!found && rule.createdOnDemandAs) {
            found = &SceneObject::Create(rule.createdOnDemandAs).template AddComponent<T>();
        }
        _instance = found;
        if (found && rule.persistent && rule.markedOnRead) found->Owner().KeepAcrossSceneLoads();
        return found;
    }

    // Call first at creation. True when `self` is a duplicate: it has been scheduled for
    // destruction and the caller should do nothing more.
    static bool ClaimAtCreation(T& self, const InstanceRule& rule) {
        T* current = _instance.Get();
        if (current && current != &self) {
            if (rule.duplicateDestroysObject) {
                Destroy(self.Owner());
            } else {
                Destroy(static_cast<Component&>(self));
            }
            return true;
        }
        if (rule.storedAtCreation) _instance = &self;
        if (rule.persistent && !rule.markedOnRead) {
            if (T* instance = Get(rule)) instance->Owner().KeepAcrossSceneLoads();
        }
        return false;
    }

    static T* Peek() { return _instance.Get(); }
    static void Forget() { _instance.Reset(); }

private:
    static inline Ref<T> _instance;
};

}  // namespace ballpoint
