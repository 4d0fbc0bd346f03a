#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/AssetCache.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Asset;
class Prefab;
class Scene;
class SceneManager;

// The content folder: scene files (scenes/<name>.json), prefabs and data assets by path, the build
// list (build.json), and the cache that loads each asset once. Errors come back as one line naming
// the file, the object path and the field (content/README.md describes the formats).
class ContentLibrary {
public:
    static constexpr std::string_view BUILD_LIST_FILE = "build.json";
    static constexpr std::string_view SCENE_FOLDER = "scenes";

    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // A file as messages show it: the content folder's own name, then the path inside it.
    std::string DisplayName(std::string_view relativePath) const;

    // build.json: {"scenes": [names...]}, the first being the boot scene; each has a scene file.
    Result<std::vector<std::string>> ReadBuildList() const;
    // Puts the build list into the scene manager and makes this library the source of its scenes.
    // The library must outlive the scene manager's use of it.
    Result<void> Install(SceneManager& scenes);

    // Builds scenes/<name>.json into `scene`, which must not be loaded yet.
    Result<void> LoadScene(const std::string& sceneName, Scene& scene);
    Result<void> LoadSceneFile(const std::string& relativePath, Scene& scene);
    // The same from text in memory (tests, fuzzing); its assets still come from the folder.
    Result<void> LoadSceneText(std::string_view text, const std::string& displayName, Scene& scene);

    // Whether a file exists at a canonical asset path.
    bool AssetExists(const std::string& path) const;
    // A data asset or prefab, loaded on first request and shared afterwards.
    Result<std::shared_ptr<Asset>> LoadAsset(std::string_view path);
    Result<std::shared_ptr<Prefab>> LoadPrefab(std::string_view path);
    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path);

    std::size_t LoadedAssetCount() const { return _cache.Count(); }

private:
    Result<std::shared_ptr<Asset>> ReadAsset(const std::string& path);
    std::string Mismatch(std::string_view path, const Asset& asset, std::type_index wanted) const;

    std::filesystem::path _root;
    std::string _rootName;
    AssetCache _cache;
};

template <class T>
Result<std::shared_ptr<T>> ContentLibrary::Load(std::string_view path) {
    auto asset = LoadAsset(path);
    if (!asset) return Error{asset.ErrorMessage()};
    auto typed = std::dynamic_pointer_cast<T>(asset.Value());
    if (!typed) return Error{Mismatch(path, *asset.Value(), typeid(T))};
    return typed;
}

}  // namespace ballpoint
