#pragma once

#include <memory>

#include "engine/content/Asset.h"

namespace ballpoint {

class Scene;
class SceneObject;

// A loaded prefab file: a template hierarchy kept in a scene of its own that is never loaded, so
// its components run no hooks and no scene query finds it. Instantiate copies it into a scene.
class Prefab final : public Asset {
public:
    // Takes the scene that holds the template; `root` is its one root object.
    Prefab(std::unique_ptr<Scene> scene, SceneObject& root);
    ~Prefab() override;
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const SceneObject& Root() const { return _root; }
    SceneObject& Root() { return _root; }

private:
    std::unique_ptr<Scene> _scene;
    SceneObject& _root;
};

}  // namespace ballpoint
