/*
 * Maintains the tree of scene objects: who owns each one, whether it is active, and how it is
 * found. An object is owned by one list, its parent's children or its scene's roots; OwnerList
 * picks that list from _parent and _scene, and AttachTo moves the object between lists. Activity
 * is cached in _activeInHierarchy, so a change of parent, scene or active flag has to be followed
 * by RefreshActiveInHierarchy, which passes the change to the engine and down to the children.
 * Searches walk the loaded scenes, and destruction is handed to the engine.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace ballpoint {

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    SceneObject& created = Engine::Current().Scenes().SceneForNewObjects().CreateObject(std::move(name));
    // The object begins as a root and may already have become active there before the parent is
    // applied.
    if (parent) created.GetTransform().SetParent(parent, false);
    return created;
}

// The transform goes in first because GetTransform casts the front component without checking. The
// object starts inactive; creation hooks wait for the first refresh.
SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {
    std::unique_ptr<Transform> transform(new Transform());
    transform->_owner = this;
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

Transform& SceneObject::GetTransform() const { return static_cast<Transform&>(*_components.front()); }

void SceneObject::SetLayer(int layer) {
    // Values such as -1 and 32 are refused and leave the old layer in place.
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + _name + "' is outside 0..31.");
        return;
    }
    // Objects out of the hierarchy's active part have nothing registered that keeps their layer.
    if (_layer != layer && _activeInHierarchy) ++_layerChanges;
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Under an inactive parent only the flag changes: the refresh computes the same inactive
    // result and returns early.
    RefreshActiveInHierarchy();
}

bool SceneObject::IsBeingDestroyed() const {
    for (const SceneObject* object = this; object; object = object->_parent) {
        if (object->_destroyRequested) return true;
    }
    return false;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._owner = this;
    _components.push_back(std::move(component));
    // On an inactive object the component is only stored; the refresh that activates the object
    // creates it.
    if (_activeInHierarchy) Engine::Current().CreateComponent(added);
    return added;
}

void SceneObject::RefreshActiveInHierarchy() {
    // A root takes its parent state from the scene, so everything in a scene still being built is
    // inactive.
    const bool parentActive = _parent ? _parent->_activeInHierarchy : (_scene && _scene->IsLoaded());
    const bool active = _activeSelf && parentActive && IsAlive() && !_destroyRequested;
    // Children depend on this object only through the cached value, so if it is unchanged the
    // whole subtree can be skipped.
    if (active == _activeInHierarchy) return;
    // Stored before any hook runs, so a hook that calls SetActive is compared with the new state.
    _activeInHierarchy = active;

    Engine& engine = Engine::Current();
    // Hooks may add or destroy components and children; buried ones stay readable until the end
    // of the frame, so raw snapshots are safe.
    std::vector<Component*> components;
    components.reserve(_components.size());
    for (const auto& component : _components) components.push_back(component.get());
    for (Component* component : components) {
        if (_activeInHierarchy != active) return;  // a hook flipped this object again
        if (!component->IsAlive()) continue;
        if (active) {
            engine.CreateComponent(*component);
        } else {
            if (component->_live) engine.ComponentLeavesLive(*component);
            // Applies to components that were not live as well, since they may still own routines.
            engine.Routines().StopAllOwnedBy(*component);
        }
    }
    std::vector<SceneObject*> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(child.get());
    for (SceneObject* child : children) {
        if (_activeInHierarchy != active) return;
        // An earlier hook may have moved the child elsewhere, in which case its activity depends
        // on the new parent.
        if (child->IsAlive() && child->_parent == this) child->RefreshActiveInHierarchy();
    }
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::OwnerList() {
    return _parent ? _parent->_children : _scene->_roots;
}

// Requires _parent and _scene to still name the list that holds the object; the search result is
// used without a check.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = OwnerList();
    auto found = std::find_if(list.begin(), list.end(), [this](const auto& owned) { return owned.get() == this; });
    std::unique_ptr<SceneObject> owned = std::move(*found);
    list.erase(found);
    return owned;
}

void SceneObject::AttachTo(SceneObject* parent, Scene* scene, std::size_t position) {
    // Has to happen before _parent and _scene change, because Detach finds the old list through
    // them. Activity is not updated here; KeepAcrossSceneLoads refreshes after the move.
    std::unique_ptr<SceneObject> owned = Detach();
    _parent = parent;
    if (_scene != scene) {
        // Descendants store their scene too, so the inactive ones are included in the visit.
        VisitHierarchy(
            [scene](SceneObject& object) {
                object._scene = scene;
                return true;
            },
            true);
    }
    auto& list = OwnerList();
    // Clamped after the detach, which may have shortened this same list: position 3 in a list that
    // now holds 2 becomes 2 and appends.
    position = std::min(position, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(owned));
}

void SceneObject::KeepAcrossSceneLoads() {
    // Starts from the root, because moving a lower object alone would take it out of its
    // hierarchy.
    SceneObject* root = this;
    while (root->_parent) root = root->_parent;
    Scene& kept = Engine::Current().Scenes().KeptScene();
    if (root->_scene == &kept) return;
    root->AttachTo(nullptr, &kept, kept._roots.size());
    // The kept scene counts as loaded, so an object taken from a scene still being built becomes
    // active here.
    root->RefreshActiveInHierarchy();
}

namespace {

// Passes active objects to the callback, scene by scene with the kept scene last. A false result
// ends the whole search, not just the current root.
template <class Match>
void VisitLoaded(Match&& match) {
    for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
        for (const auto& root : scene->RootObjects()) {
            if (!root->VisitHierarchy(match, false)) return;
        }
    }
}

}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    VisitLoaded([&](SceneObject& object) {
        if (object.Name() == name) found = &object;
        // Returns false once a match is set, so the first one in visiting order wins.
        return found == nullptr;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    VisitLoaded([&](SceneObject& object) {
        if (object.CompareTag(tag)) found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    VisitLoaded([&](SceneObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        // Never stops early, so matches are collected from every loaded scene.
        return true;
    });
    return found;
}

void Destroy(SceneObject& object) { Engine::Current().ScheduleDestroy(object); }
void Destroy(Component& component) { Engine::Current().ScheduleDestroy(component); }
void DestroyImmediate(SceneObject& object) { Engine::Current().DestroyObjectNow(object); }
void DestroyImmediate(Component& component) { Engine::Current().DestroyComponentNow(component); }

}  // namespace ballpoint
