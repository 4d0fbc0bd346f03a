/*
 * Maps paths to shared assets, with a separate set of paths under load. Paths are compared as
 * plain text, so callers must pass one canonical spelling.
 */
#include "engine/content/AssetCache.h"

#include "engine/content/Asset.h"

namespace ballpoint {

std::shared_ptr<Asset> AssetCache::Find(const std::string& path) const {
    auto found = _assets.find(path);
    return found == _assets.end() ? nullptr : found->second;
}

void AssetCache::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    // The asset must not be null.
    asset->SetAssetPath(path);
    _assets[path] = std::move(asset);
}

void AssetCache::Remove(const std::string& path) { _assets.erase(path); }

void AssetCache::Clear() {
    _assets.clear();
    _loading.clear();
}

// Pair each true result with EndLoading, or the path stays marked until Clear.
bool AssetCache::BeginLoading(const std::string& path) { return _loading.insert(path).second; }

void AssetCache::EndLoading(const std::string& path) { _loading.erase(path); }

}  // namespace ballpoint
