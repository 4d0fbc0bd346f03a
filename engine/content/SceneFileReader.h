#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentPlace.h"
#include "engine/content/ContentReferences.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Component;
class ContentLibrary;
class Scene;
class SceneObject;
class Transform;
class TypeDescription;

// Builds the objects of one scene or prefab file (format: content/README.md) into a scene that is
// not loaded, so no hook runs while it is half read. Two passes: first every object and component
// is made and its local id noted, then the component fields are read, so a reference may name an
// id that comes later in the file.
class SceneFileReader final : private ContentReferences {
public:
    // Objects nest at most this deep, prefab instances included.
    static constexpr int MAXIMUM_DEPTH = 100;

    SceneFileReader(ContentLibrary& library, std::string displayName);

    // {"objects": [...]}: the objects become roots of `scene`.
    Result<void> ReadScene(const nlohmann::json& document, Scene& scene);
    // {"root": {...}}: the one root object, made in `scene`.
    Result<SceneObject*> ReadPrefab(const nlohmann::json& document, Scene& scene);

private:
    struct PendingComponent {
        const nlohmann::json* node;
        Component* component;
        const TypeDescription* description;
    };
    struct PendingObject {
        const nlohmann::json* node;
        SceneObject* object;
        std::string path;
        std::vector<PendingComponent> components;
        std::string prefab;  // the prefab's path, for an instance
    };

    SceneObject* Build(const nlohmann::json& node, Scene& scene, Transform* parent, const std::string& parentPath,
                       int depth);
    bool BuildComponents(const nlohmann::json& list, SceneObject& object, PendingObject& pending);
    bool NoteId(const nlohmann::json& node, Object& target);
    bool ReadObjectFields(const nlohmann::json& node, SceneObject& object, bool skipStructure);
    bool ReadComponentFields(const PendingComponent& pending);
    bool ReadOverrides(const PendingObject& pending);
    bool Fail(const std::string& what);

    Object* FindLocalId(const std::string& id) override;
    bool HasLocalIds() const override { return true; }
    bool AssetExists(const std::string& path) override;
    Result<std::shared_ptr<Asset>> LoadAsset(const std::string& path) override;

    ContentLibrary& _library;
    ContentPlace _place;
    std::string _error;
    std::unordered_map<std::string, Object*> _ids;
    std::vector<PendingObject> _pending;
};

}  // namespace ballpoint
