#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/AssetCache.h"
#include "engine/content/FileAsset.h"
#include "engine/content/FileAssetRegistry.h"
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
    // A data asset, prefab or file asset (FileAssetRegistry.h), loaded on first request and shared
    // afterwards.
    Result<std::shared_ptr<Asset>> LoadAsset(std::string_view path);
    Result<std::shared_ptr<Prefab>> LoadPrefab(std::string_view path);
    // The same, typed: a data asset or prefab, or the object of a file asset (a texture, a sound).
    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path);

    std::size_t LoadedAssetCount() const { return _cache.Count(); }

private:
    Result<std::shared_ptr<Asset>> ReadAsset(const std::string& path);
    Result<std::shared_ptr<Asset>> ReadFileAsset(const std::string& path, const FileAssetRegistry::Entry& type);
    Result<std::shared_ptr<Asset>> ReadJsonFileAsset(const std::string& path, const nlohmann::json& json,
                                                     const FileAssetRegistry::Entry& type);
    std::string Mismatch(std::string_view path, const Asset& asset, std::type_index wanted) const;

    std::filesystem::path _root;
    std::string _rootName;
    AssetCache _cache;
};

template <class T>
Result<std::shared_ptr<T>> ContentLibrary::Load(std::string_view path) {
    auto asset = LoadAsset(path);
    if (!asset) return Error{asset.ErrorMessage()};
    if constexpr (std::is_base_of_v<Asset, T>) {
        auto typed = std::dynamic_pointer_cast<T>(asset.Value());
        if (!typed) return Error{Mismatch(path, *asset.Value(), typeid(T))};
        return typed;
    } else {
        const auto* file = dynamic_cast<const FileAsset*>(asset.Value().get());
        if (!file || file->Type() != typeid(T)) return Error{Mismatch(path, *asset.Value(), typeid(T))};
        return std::static_pointer_cast<T>(file->Object());
    }
}

}  // namespace ballpoint
