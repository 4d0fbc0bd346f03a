#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

class Asset;
class AssetJsonSource;
class FileAsset;

// Asset types whose classes live outside the content layer (textures, meshes, sounds, materials),
// with the ways content may name one: a file loaded by its extension ("textures/palette.png"), a
// JSON file {"type": name, "fields": {...}} read by a function ("materials/Red.json"), or a
// built-in name that needs no file ("Cube"). Filled at static initialisation by the registrations
// of FileAssetRegistration.h; a field of type std::shared_ptr<T> is then authored by any of them.
class FileAssetRegistry {
public:
    using LoadFile = std::function<Result<std::shared_ptr<void>>(const std::filesystem::path& file)>;
    using ReadJson = std::function<Result<std::shared_ptr<void>>(AssetJsonSource& source)>;
    using MakeBuiltin = std::function<std::shared_ptr<void>()>;

    struct Entry {
        std::string name;
        std::type_index type;
        std::vector<std::string> extensions;  // lower case, with the dot
        LoadFile load;
        ReadJson readJson;
        std::vector<std::pair<std::string, MakeBuiltin>> builtinMakers;
        std::map<std::string, std::shared_ptr<FileAsset>, std::less<>> builtins;  // made on first use
    };

    static FileAssetRegistry& Instance();

    // A refused registration (an extension or JSON type name taken twice, ".json" as a file
    // extension) writes an error to the log.
    void RegisterFileType(std::string name, std::type_index type, std::vector<std::string> extensions, LoadFile load);
    void RegisterJsonType(std::string name, std::type_index type, ReadJson read);
    void RegisterBuiltin(std::string typeName, std::type_index type, std::string name, MakeBuiltin make);

    const Entry* Find(std::type_index type) const;
    // By the extension of a path ("textures/a.PNG" finds the PNG loader); nullptr for .json.
    const Entry* FindByPath(std::string_view path) const;
    const Entry* FindJsonType(std::string_view name) const;

    // The one shared built-in asset of that name, or nullptr when the type has none of that name.
    std::shared_ptr<FileAsset> Builtin(std::type_index type, std::string_view name);
    // The registered name of the type, or `fallback`.
    std::string NameOf(std::type_index type, std::string_view fallback) const;
    // How content names one, for messages: "one of Cube, Sphere, or a .obj file inside the content folder".
    std::string FormOf(std::type_index type) const;
    // Whether a canonical content path may name an asset of the type.
    bool Accepts(std::type_index type, std::string_view path) const;

private:
    FileAssetRegistry() = default;
    Entry& EntryFor(std::string name, std::type_index type);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<std::type_index, Entry*> _byType;
    std::map<std::string, Entry*, std::less<>> _byExtension;
    std::map<std::string, Entry*, std::less<>> _byJsonName;
};

// The lower-case extension of a path with its dot (".png"), or empty.
std::string ExtensionOf(std::string_view path);
// The name of an asset's type for messages: a registered data asset, a file asset, or "asset".
std::string AssetTypeNameOf(const Asset& asset);

}  // namespace ballpoint
