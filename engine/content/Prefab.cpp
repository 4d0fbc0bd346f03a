/*
 * Defines construction and destruction where Scene is complete, as deleting the owned scene
 * requires.
 */
#include "engine/content/Prefab.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ballpoint {

Prefab::Prefab(std::unique_ptr<Scene> scene, SceneObject& root) : _scene(std::move(scene)), _root(root) {}

Prefab::~Prefab() = default;

}  // namespace ballpoint
