#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/content/ValueType.h"

namespace ballpoint {

// A std::shared_ptr<SomeAsset> field, authored as the asset's path inside the content folder. Every
// field naming the same path shares the one loaded asset, so identity comparisons hold; a copy made
// by Instantiate shares it too.
class AssetReferenceValueType : public ValueType {
public:
    virtual Asset* Get(const void* reference) const = 0;
    // False when the asset is not of the referenced type, leaving the reference as it was.
    virtual bool Set(void* reference, std::shared_ptr<Asset> asset) const = 0;
    // The registered name of the asset type, or "Prefab": for messages.
    virtual std::string TargetName() const = 0;
    // Whether a canonical content path may name an asset of this type.
    virtual bool AcceptsPath(const std::string& path) const { return path.ends_with(".json"); }
    // An asset named without a file ("Cube"), or nullptr.
    virtual std::shared_ptr<Asset> Builtin(const std::string&) const { return nullptr; }
    // What is wrong with authored text that names no asset of this type.
    virtual std::string BadPath(const std::string& text) const {
        return "bad asset path \"" + text + "\" (a .json file inside the content folder)";
    }

protected:
    using ValueType::ValueType;
};

std::string RegisteredAssetNameOr(std::type_index type, const char* fallback);

template <class T>
class AssetReferenceValueTypeOf final : public AssetReferenceValueType {
    static_assert(std::is_base_of_v<Asset, T>, "asset references point at types derived from Asset");

public:
    AssetReferenceValueTypeOf() : AssetReferenceValueType(ValueKind::AssetReference, typeid(std::shared_ptr<T>)) {}

    void Assign(void* target, const void* source) const override {
        *static_cast<std::shared_ptr<T>*>(target) = *static_cast<const std::shared_ptr<T>*>(source);
    }
    Asset* Get(const void* reference) const override {
        return static_cast<const std::shared_ptr<T>*>(reference)->get();
    }
    bool Set(void* reference, std::shared_ptr<Asset> asset) const override {
        auto& typed = *static_cast<std::shared_ptr<T>*>(reference);
        if (!asset) {
            typed.reset();
            return true;
        }
        auto cast = std::dynamic_pointer_cast<T>(std::move(asset));
        if (!cast) return false;
        typed = std::move(cast);
        return true;
    }
    std::string TargetName() const override { return RegisteredAssetNameOr(typeid(T), "asset"); }
};

}  // namespace ballpoint
