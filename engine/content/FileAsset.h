#pragma once

#include <memory>
#include <typeindex>

#include "engine/content/Asset.h"

namespace ballpoint {

// The cache's entry for an asset whose class lives outside the content layer (a texture, a mesh, a
// sound, a material): the loaded object, shared with every field that names the same path. Fields
// hold std::shared_ptr<T> to the object itself; Of() finds the entry back from the object, so a
// writer can name its path.
class FileAsset final : public Asset {
public:
    FileAsset(std::type_index type, std::shared_ptr<void> object);
    ~FileAsset() override;
    FileAsset(const FileAsset&) = delete;
    FileAsset& operator=(const FileAsset&) = delete;

    std::type_index Type() const { return _type; }
    const std::shared_ptr<void>& Object() const { return _object; }

    // The live entry that holds `object`, or nullptr for an object made in code (or whose entry is gone).
    static FileAsset* Of(const void* object);

private:
    std::type_index _type;
    std::shared_ptr<void> _object;
};

}  // namespace ballpoint
