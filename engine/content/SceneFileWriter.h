#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace ballpoint {

class Asset;
class SceneObject;

// Writes live objects and data assets in the content file formats, through the same descriptions
// the readers use: every object and component gets a local id, references inside the written
// hierarchy become {"ref": id}, references outside it null. Components of unregistered types are
// left out.
class SceneFileWriter {
public:
    // {"objects": [...]}.
    static nlohmann::json WriteScene(const std::vector<const SceneObject*>& roots);
    // {"root": {...}}.
    static nlohmann::json WritePrefab(const SceneObject& root);
    // {"type": name, "fields": {...}}; null for an asset type that is not registered.
    static nlohmann::json WriteAsset(const Asset& asset);
};

}  // namespace ballpoint
