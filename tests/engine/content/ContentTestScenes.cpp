/*
 * Writes the small set of valid assets that the content tests build on, and finds loaded objects
 * by path.
 */
#include "tests/engine/content/ContentTestScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/content/ContentFolder.h"

namespace ballpoint {

void WriteTestAssets(const ContentFolder& folder) {
    folder.Write("data/levels/Level1.json", R"({"type": "LevelData", "fields": {"sceneName": "Level1", "level": 1}})");
    folder.Write("data/levels/Freemode.json", R"({"type": "LevelData", "fields": {"sceneName": "Freemode"}})");
    folder.Write("data/poses/Grab.json", R"({"type": "FingersPose", "fields": {"hand": "Left"}})");
    // The Probe's partner refers to the child by its id, so loading this prefab also exercises
    // references inside it.
    folder.Write("prefabs/Piece.json", R"({"root": {"name": "Piece", "layer": "Drawing", "children": [
        {"name": "Mesh", "id": "mesh", "components": [{"type": "Receiver", "id": "meshReceiver"}]}],
        "components": [{"type": "Probe", "fields": {"partner": {"ref": "mesh"}, "value": 2}}],
        "id": "piece"}})");
}

SceneObject* FindInScene(const Scene& scene, std::string_view path) {
    // Without a slash, find gives npos and the whole path is taken. "Other/Child" gives "Other",
    // and the search below goes on with "Child".
    const std::string_view first = path.substr(0, path.find('/'));
    for (const auto& root : scene.RootObjects()) {
        if (root->Name() != first) continue;
        if (first.size() == path.size()) return root.get();
        Transform* found = root->GetTransform().Find(path.substr(first.size() + 1));
        // The first root with the right name decides; a later root of the same name is not tried.
        return found ? &found->Owner() : nullptr;
    }
    return nullptr;
}

}  // namespace ballpoint
