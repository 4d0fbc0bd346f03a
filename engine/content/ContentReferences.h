#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace ballpoint {

class Asset;
class Object;

// What authored values may point at while one file is read: its local ids and the content
// folder's assets.
class ContentReferences {
public:
    // The object or component with that local id in the file, or nullptr.
    virtual Object* FindLocalId(const std::string& id) = 0;
    // False for files without scene objects (data assets): their references are errors.
    virtual bool HasLocalIds() const = 0;

    // Whether a file exists at a checked relative path ("data/levels/Level1.json").
    virtual bool AssetExists(const std::string& path) = 0;
    // The one shared asset of that file; an error names the asset's own file and place.
    virtual Result<std::shared_ptr<Asset>> LoadAsset(const std::string& path) = 0;

protected:
    ~ContentReferences() = default;
};

}  // namespace ballpoint
