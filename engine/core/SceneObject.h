#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ballpoint {

class Component;
class Scene;
class Transform;

// A named node of a scene: owns its components (the transform first) and its children.
// Create scene objects with SceneObject::Create or Scene::CreateObject; destroy them with Destroy.
class SceneObject final : public Object {
public:
    // Created in the scene being built by a scene load, else in the active scene; under `parent`
    // when given (keeping its local pose at the origin of the parent).
    static SceneObject& Create(std::string name = "Scene Object", Transform* parent = nullptr);

    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // How many times the layer of an object active in the hierarchy has changed, so that caches
    // keyed by layer know when to look.
    static std::uint64_t LayerChanges() { return _layerChanges; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself, every ancestor active, and in a loaded scene.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Destroy has been asked for this object or an ancestor, and is not carried out yet.
    bool IsBeingDestroyed() const;

    Transform& GetTransform() const;
    Scene* GetScene() const { return _scene; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }

    // Adds a component; its creation hooks run at once when the object is active in a loaded scene.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Depth first, this object first: the first one that is enabled on an active object.
    template <class T>
    T* GetEnabledComponentInChildren() const;
    // This object, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Keeps the object's whole hierarchy (from its root) when scenes are replaced.
    void KeepAcrossSceneLoads();

    // The first active object with that name in the loaded scenes, or nullptr.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    // Visits this object and its descendants depth first; stops early when the visitor returns false.
    template <class Visitor>
    bool VisitHierarchy(Visitor&& visitor, bool includeInactive) const;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    SceneObject(std::string name, Scene* scene);

    void RefreshActiveInHierarchy();
    void AttachTo(SceneObject* parent, Scene* scene, std::size_t position);
    std::unique_ptr<SceneObject> Detach();
    std::vector<std::unique_ptr<SceneObject>>& OwnerList();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline std::uint64_t _layerChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

// Destroys at the end of the frame: disabled hooks, then destroyed hooks, then the memory.
// References read empty from then on. A transform cannot be destroyed on its own.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Runs the hooks and empties references now; the memory is still freed at the end of the frame, so
// code further up the stack stays safe.
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return added;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (!component->IsAlive()) continue;
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (!component->IsAlive()) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class Visitor>
bool SceneObject::VisitHierarchy(Visitor&& visitor, bool includeInactive) const {
    if (!IsAlive()) return true;
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visitor(const_cast<SceneObject&>(*this))) return false;
    for (const auto& child : _children) {
        if (!child->VisitHierarchy(visitor, includeInactive)) return false;
    }
    return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitHierarchy(
        [&result](SceneObject& object) {
            result = object.GetComponent<T>();
            return result == nullptr;
        },
        includeInactive);
    return result;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    VisitHierarchy(
        [&result](SceneObject& object) {
            for (T* component : object.GetComponents<T>()) result.push_back(component);
            return true;
        },
        includeInactive);
    return result;
}

template <class T>
T* SceneObject::GetEnabledComponentInChildren() const {
    T* result = nullptr;
    VisitHierarchy(
        [&result](SceneObject& object) {
            for (const auto& component : object._components) {
                if (!component->IsAlive()) continue;
                auto* found = dynamic_cast<T*>(component.get());
                if (found && found->IsActiveAndEnabled()) {
                    result = found;
                    return false;
                }
            }
            return true;
        },
        false);
    return result;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->_parent) {
        if (!includeInactive && !object->_activeInHierarchy) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace ballpoint
