#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/AssetJsonSource.h"
#include "engine/content/FileAssetRegistry.h"
#include "engine/core/Result.h"

namespace ballpoint {

// Makes std::shared_ptr<T> fields authorable as paths of files that `load` reads, by extension.
// One line at namespace scope in the source file of the layer that owns T:
//
//     const AssetFileRegistration<AudioClip> CLIP_FILES("AudioClip", {".wav", ".ogg"}, &AudioClip::Load);
//
// Each path is loaded once per content folder and shared by identity.
template <class T>
class AssetFileRegistration {
public:
    using Loader = std::function<Result<std::shared_ptr<T>>(const std::filesystem::path& file)>;

    AssetFileRegistration(std::string name, std::initializer_list<const char*> extensions, Loader load) {
        FileAssetRegistry::Instance().RegisterFileType(
            std::move(name), typeid(T), std::vector<std::string>(extensions.begin(), extensions.end()),
            [load = std::move(load)](const std::filesystem::path& file) -> Result<std::shared_ptr<void>> {
                auto loaded = load(file);
                if (!loaded) return Error{loaded.ErrorMessage()};
                return std::shared_ptr<void>(std::move(loaded).Value());
            });
    }
};

// Makes std::shared_ptr<T> fields authorable as paths of JSON files {"type": name, "fields": {...}}.
// Without a reader, T must be default constructible and describe its fields (static Describe);
// a reader builds T itself from an AssetJsonSource and returns source.Failure() when a read fails.
template <class T>
class AssetJsonRegistration {
public:
    using Reader = std::function<Result<std::shared_ptr<T>>(AssetJsonSource& source)>;

    explicit AssetJsonRegistration(std::string name) : AssetJsonRegistration(std::move(name), &ReadDescribed) {}

    AssetJsonRegistration(std::string name, Reader read) {
        FileAssetRegistry::Instance().RegisterJsonType(
            std::move(name), typeid(T), [read = std::move(read)](AssetJsonSource& source) -> Result<std::shared_ptr<void>> {
                auto made = read(source);
                if (!made) return Error{made.ErrorMessage()};
                return std::shared_ptr<void>(std::move(made).Value());
            });
    }

private:
    static Result<std::shared_ptr<T>> ReadDescribed(AssetJsonSource& source) {
        if constexpr (std::is_default_constructible_v<T> && detail::SelfDescribing<T>) {
            auto made = std::make_shared<T>();
            if (!source.ReadAll(*made)) return source.Failure();
            return made;
        } else {
            static_assert(detail::ALWAYS_FALSE<T>, "without a reader, T needs a default constructor and Describe");
        }
    }
};

// A name that content may write instead of a path for a shared object made by `make` on first use:
//
//     const BuiltinAssetRegistration<Mesh> CUBE("Mesh", "Cube", [] { return PrimitiveMesh::Get(PrimitiveType::Cube); });
template <class T>
class BuiltinAssetRegistration {
public:
    BuiltinAssetRegistration(std::string typeName, std::string name, std::function<std::shared_ptr<T>()> make) {
        FileAssetRegistry::Instance().RegisterBuiltin(
            std::move(typeName), typeid(T), std::move(name),
            [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
    }
};

}  // namespace ballpoint
