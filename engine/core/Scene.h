#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ballpoint {

class SceneObject;

// A loaded (or loading) scene: owns its root scene objects. Objects in a scene that is not yet
// loaded exist but run no hooks until the scene is activated.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    SceneObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return _roots; }

private:
    friend class SceneManager;
    friend class SceneObject;

    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace ballpoint
