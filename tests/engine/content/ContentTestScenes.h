#pragma once

#include <string>
#include <string_view>

namespace ballpoint {

class ContentFolder;
class Scene;
class SceneObject;

// The assets that the content tests name: a level, a pose and a small prefab.
void WriteTestAssets(const ContentFolder& folder);

// The object at a path of names from the scene's roots ("Other/Child"), or nullptr.
SceneObject* FindInScene(const Scene& scene, std::string_view path);

}  // namespace ballpoint
