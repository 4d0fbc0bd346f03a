#pragma once

#include <string>

namespace ballpoint {

// Base of everything loaded from a content file and shared by every field that names it: data
// assets (level data, finger poses) and prefabs. The asset cache keeps one instance per path, so
// two fields naming the same file hold the very same object.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    // The file inside the content folder ("data/levels/Level1.json"); empty for an asset made in code.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

private:
    std::string _assetPath;
};

}  // namespace ballpoint
