/*
 * Creates a scene's root objects: CreateObject puts each into the root list before activating it,
 * so creation hooks already find it there.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace ballpoint {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), this));
    SceneObject& created = *object;
    _roots.push_back(std::move(object));
    created.RefreshActiveInHierarchy();
    return created;
}

}  // namespace ballpoint
