#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Prefab;
class SceneObject;
class Transform;

// Copies a scene object (or a prefab's template) with its children and components. Fields are
// copied through the component descriptions; references that point inside the original hierarchy
// point at the corresponding copies, references outside keep their targets, data assets are
// shared. The copy goes under `parent` (keeping the original's local pose) or becomes a root of the
// scene that new objects go to; its creation hooks run once it is complete, before this returns.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace ballpoint
