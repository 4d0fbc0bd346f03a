#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/content/AssetReferenceValueType.h"
#include "engine/content/FileAsset.h"

namespace ballpoint {

// A std::shared_ptr<T> field for a T that is not an Asset (a texture, a mesh, a sound, a
// material): authored as a path or built-in name that FileAssetRegistry knows for T. Every field
// naming the same path shares the one loaded object.
class FileAssetReferenceValueType : public AssetReferenceValueType {
public:
    std::string TargetName() const override;
    bool AcceptsPath(const std::string& path) const override;
    std::shared_ptr<Asset> Builtin(const std::string& name) const override;
    std::string BadPath(const std::string& text) const override;

protected:
    FileAssetReferenceValueType(std::type_index fieldType, std::type_index objectType)
        : AssetReferenceValueType(ValueKind::AssetReference, fieldType), _objectType(objectType) {}

    std::type_index _objectType;
};

template <class T>
class FileAssetReferenceValueTypeOf final : public FileAssetReferenceValueType {
public:
    FileAssetReferenceValueTypeOf() : FileAssetReferenceValueType(typeid(std::shared_ptr<T>), typeid(T)) {}

    void Assign(void* target, const void* source) const override {
        *static_cast<std::shared_ptr<T>*>(target) = *static_cast<const std::shared_ptr<T>*>(source);
    }
    Asset* Get(const void* reference) const override {
        return FileAsset::Of(static_cast<const std::shared_ptr<T>*>(reference)->get());
    }
    bool Set(void* reference, std::shared_ptr<Asset> asset) const override {
        auto& typed = *static_cast<std::shared_ptr<T>*>(reference);
        if (!asset) {
            typed.reset();
            return true;
        }
        const auto* file = dynamic_cast<const FileAsset*>(asset.get());
        if (!file || file->Type() != _objectType) return false;
        typed = std::static_pointer_cast<T>(file->Object());
        return true;
    }
};

}  // namespace ballpoint
