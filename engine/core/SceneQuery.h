#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ballpoint {

// Finding components across every loaded scene (the kept-across-loads objects included), in scene
// order and depth first. Without includeInactive only objects active in hierarchy are searched.
template <class T>
T* FindFirst(bool includeInactive = false) {
    for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
        for (const auto& root : scene->RootObjects()) {
            if (T* found = root->template GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> found;
    for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
        for (const auto& root : scene->RootObjects()) {
            for (T* component : root->template GetComponentsInChildren<T>(includeInactive)) found.push_back(component);
        }
    }
    return found;
}

}  // namespace ballpoint
