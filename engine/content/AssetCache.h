#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ballpoint {

class Asset;

// Loaded assets by canonical path, so each file is loaded once and shared by identity. Also knows
// which paths are being loaded right now, to catch a prefab that contains itself.
class AssetCache {
public:
    std::shared_ptr<Asset> Find(const std::string& path) const;
    void Add(const std::string& path, std::shared_ptr<Asset> asset);
    void Remove(const std::string& path);
    std::size_t Count() const { return _assets.size(); }
    void Clear();

    // False when the path is being loaded already.
    bool BeginLoading(const std::string& path);
    void EndLoading(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _assets;
    std::set<std::string, std::less<>> _loading;
};

}  // namespace ballpoint
