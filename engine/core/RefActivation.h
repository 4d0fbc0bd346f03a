#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ballpoint {

// Switches on or off what a reference still names; a reference to an object that is gone is
// passed over.
inline void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* found = object.Get()) found->SetActive(active);
}

inline void SetActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) SetActive(object, active);
}

// The scene object of the referenced component.
template <class C>
void SetOwnerActive(const Ref<C>& component, bool active) {
    if (C* found = component.Get()) found->Owner().SetActive(active);
}

}  // namespace ballpoint
