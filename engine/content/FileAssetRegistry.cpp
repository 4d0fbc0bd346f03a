/*
 * Keeps one entry per C++ asset type and finds it again by type, by file extension or by JSON type
 * name. The three Register methods go through EntryFor, so a type may gather a file loader, a JSON
 * reader and built-ins in any order. The lookup maps hold plain pointers into entries that
 * _entries owns. Loaders and readers are only stored here; built-ins are also made and cached
 * here.
 */
#include "engine/content/FileAssetRegistry.h"

#include <algorithm>

#include "engine/content/ContentRegistry.h"
#include "engine/content/FileAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace ballpoint {

// The dot must come after the last '/', so "v1.2/readme" has no extension, while "a/b.PNG" gives
// ".png". A bare ".OGG" gives ".ogg", which lets RegisterFileType normalise its extensions with
// the same function.
std::string ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return Lowercase(std::string(path.substr(dot)));
}

// A FileAsset is asked for the type it wraps, since its own dynamic type would be the same for
// textures, meshes and sounds alike.
std::string AssetTypeNameOf(const Asset& asset) {
    if (const auto* file = dynamic_cast<const FileAsset*>(&asset)) {
        return FileAssetRegistry::Instance().NameOf(file->Type(), "asset");
    }
    const TypeDescription* description = ContentRegistry::Instance().Find(typeid(asset));
    return description ? description->Name() : std::string("different asset");
}

// Built on the first call, so registrations that run during static initialisation of other source
// files can reach it in any order.
FileAssetRegistry& FileAssetRegistry::Instance() {
    static FileAssetRegistry registry;
    return registry;
}

FileAssetRegistry::Entry& FileAssetRegistry::EntryFor(std::string name, std::type_index type) {
    auto found = _byType.find(type);
    if (found != _byType.end()) {
        // The first name that isn't empty stays; a later registration of the same type under
        // another name doesn't rename the entry.
        if (found->second->name.empty()) found->second->name = std::move(name);
        return *found->second;
    }
    // Each entry is allocated on its own, so the pointers in the maps and the references returned
    // from here stay valid when _entries grows.
    _entries.push_back(std::make_unique<Entry>(Entry{std::move(name), type, {}, {}, {}, {}, {}}));
    _byType.emplace(type, _entries.back().get());
    return *_entries.back();
}

void FileAssetRegistry::RegisterFileType(std::string name, std::type_index type, std::vector<std::string> extensions,
                                         LoadFile load) {
    // The name is copied, not moved, because the messages below still need it.
    Entry& entry = EntryFor(name, type);
    if (entry.load) {
        Log::Error("Asset type \"" + name + "\" registers its file loader twice; the second is ignored.");
        return;
    }
    entry.load = std::move(load);
    for (std::string& extension : extensions) {
        // An extension written without its dot, such as "ogg", comes back empty and is refused
        // below.
        extension = ExtensionOf(extension);
        if (extension.empty() || extension == ".json") {
            Log::Error("Asset type \"" + name + "\" cannot load files by that extension: .json files say their type.");
            continue;
        }
        // emplace doesn't overwrite, so the type that took the extension first keeps it, and this
        // entry lists only extensions that lead to it.
        if (!_byExtension.emplace(extension, &entry).second) {
            Log::Error("Extension " + extension + " of asset type \"" + name + "\" is registered already.");
            continue;
        }
        entry.extensions.push_back(extension);
    }
}

void FileAssetRegistry::RegisterJsonType(std::string name, std::type_index type, ReadJson read) {
    // Data-asset types are not asked here: their descriptions must not be built during static
    // initialisation. A data-asset type of the same name wins when a file is read.
    if (_byJsonName.contains(name)) {
        Log::Error("Asset type name \"" + name + "\" is registered already.");
        return;
    }
    Entry& entry = EntryFor(name, type);
    entry.readJson = std::move(read);
    _byJsonName.emplace(std::move(name), &entry);
}

void FileAssetRegistry::RegisterBuiltin(std::string typeName, std::type_index type, std::string name,
                                        MakeBuiltin make) {
    Entry& entry = EntryFor(std::move(typeName), type);
    // Names need to be unique only within one type. The list keeps registration order, which is
    // also the order FormOf prints.
    for (const auto& maker : entry.builtinMakers) {
        if (maker.first == name) {
            Log::Error("Built-in " + entry.name + " \"" + name + "\" is registered twice.");
            return;
        }
    }
    entry.builtinMakers.emplace_back(std::move(name), std::move(make));
}

const FileAssetRegistry::Entry* FileAssetRegistry::Find(std::type_index type) const {
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : found->second;
}

// Extensionless paths and .json files find nothing, because RegisterFileType refuses both as keys.
const FileAssetRegistry::Entry* FileAssetRegistry::FindByPath(std::string_view path) const {
    auto found = _byExtension.find(ExtensionOf(path));
    return found == _byExtension.end() ? nullptr : found->second;
}

const FileAssetRegistry::Entry* FileAssetRegistry::FindJsonType(std::string_view name) const {
    auto found = _byJsonName.find(name);
    return found == _byJsonName.end() ? nullptr : found->second;
}

std::shared_ptr<FileAsset> FileAssetRegistry::Builtin(std::type_index type, std::string_view name) {
    auto found = _byType.find(type);
    if (found == _byType.end()) return nullptr;
    Entry& entry = *found->second;
    // Later requests get the cached object, so fields that name the same built-in share it by
    // identity and the maker runs once.
    if (auto made = entry.builtins.find(name); made != entry.builtins.end()) return made->second;
    for (const auto& [builtinName, make] : entry.builtinMakers) {
        if (builtinName != name) continue;
        auto asset = std::make_shared<FileAsset>(type, make());
        // The name stands where a path would, so a written scene names it the same way.
        asset->SetAssetPath(builtinName);
        entry.builtins.emplace(builtinName, asset);
        return asset;
    }
    return nullptr;
}

std::string FileAssetRegistry::NameOf(std::type_index type, std::string_view fallback) const {
    const Entry* entry = Find(type);
    return entry && !entry->name.empty() ? entry->name : std::string(fallback);
}

// Joins at most two parts. Built-ins Cube and Sphere with extensions .obj and .ply give "one of
// Cube, Sphere, or a .obj or .ply file inside the content folder".
std::string FileAssetRegistry::FormOf(std::type_index type) const {
    const Entry* entry = Find(type);
    if (!entry) return "no way to name one is registered";
    std::vector<std::string> forms;
    if (!entry->builtinMakers.empty()) {
        std::string names = "one of";
        for (std::size_t i = 0; i < entry->builtinMakers.size(); ++i) {
            names += (i == 0 ? " " : ", ") + entry->builtinMakers[i].first;
        }
        forms.push_back(names);
    }
    std::string files;
    for (std::size_t i = 0; i < entry->extensions.size(); ++i) {
        // The last of several extensions is joined with " or ", those between with a comma: ".png,
        // .jpg or .tga".
        files += (i == 0 ? "" : i + 1 == entry->extensions.size() ? " or " : ", ") + entry->extensions[i];
    }
    if (entry->readJson) files += files.empty() ? ".json" : " or .json";
    if (!files.empty()) forms.push_back("a " + files + " file inside the content folder");
    if (forms.empty()) return "no way to name one is registered";
    return forms.size() == 1 ? forms[0] : forms[0] + ", or " + forms[1];
}

// Judges by extension alone: for .json it asks whether the type has a reader, not which type the
// file states. A built-in name without an extension isn't accepted here.
bool FileAssetRegistry::Accepts(std::type_index type, std::string_view path) const {
    const Entry* entry = Find(type);
    if (!entry) return false;
    const std::string extension = ExtensionOf(path);
    if (extension == ".json") return static_cast<bool>(entry->readJson);
    return std::find(entry->extensions.begin(), entry->extensions.end(), extension) != entry->extensions.end();
}

}  // namespace ballpoint
