/*
 * Turns paths inside the content folder into filled scenes and shared assets. Scene requests parse
 * a JSON document and hand it to a SceneFileReader, which gets this library to resolve what the
 * scene names. Asset requests meet in LoadAsset, which normalises the path, asks the cache and
 * otherwise picks a reader by the path's file type or by the keys of the JSON; that reader puts
 * its result into the cache itself. Reading an asset can call LoadAsset again for the assets it
 * names, so the order of cache entry and loading mark decides how cycles end.
 */
#include "engine/content/ContentLibrary.h"

#include <set>

#include "engine/content/AssetJsonSource.h"
#include "engine/content/AssetPath.h"
#include "engine/content/ContentPlace.h"
#include "engine/content/ContentReferences.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/FileAsset.h"
#include "engine/content/JsonDocument.h"
#include "engine/content/Prefab.h"
#include "engine/content/RecordValueTypeOf.h"
#include "engine/content/SceneFileReader.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ballpoint {

namespace {

using Json = nlohmann::json;

// Data assets may name other assets but have no objects to refer to.
class AssetFileReferences final : public ContentReferences {
public:
    explicit AssetFileReferences(ContentLibrary& library) : _library(library) {}
    Object* FindLocalId(const std::string&) override { return nullptr; }
    bool HasLocalIds() const override { return false; }
    bool AssetExists(const std::string& path) override { return _library.AssetExists(path); }
    Result<std::shared_ptr<Asset>> LoadAsset(const std::string& path) override { return _library.LoadAsset(path); }

private:
    ContentLibrary& _library;
};

// Scene names become file names: keep them to plain names.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Either kind of slash would make the name reach into another folder. The cast keeps bytes
        // of non-ASCII names, negative where char is signed, from passing for control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root) : _root(std::move(root)) {
    _root = _root.lexically_normal();
    // A root given with a trailing slash has no filename after normalising: "game/content/" takes
    // the else branch, where the parent path is "game/content" and the name "content".
    if (_root.has_filename()) {
        _rootName = _root.filename().string();
    } else {
        _rootName = _root.parent_path().filename().string();
    }
    // An empty root or "/" leaves no name at all, and messages would then begin with a bare slash.
    if (_rootName.empty()) _rootName = "content";
}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayName(std::string_view relativePath) const {
    return _rootName + "/" + std::string(relativePath);
}

Result<std::vector<std::string>> ContentLibrary::ReadBuildList() const {
    const std::string display = DisplayName(BUILD_LIST_FILE);
    auto document = JsonDocument::ReadFile(_root / BUILD_LIST_FILE, display);
    if (!document) return Error{document.ErrorMessage()};
    const Json& json = document.Value();
    // The order counts: indexing a const Json by a key it lacks is not allowed, so contains comes
    // before json["scenes"]. A size of 1 then means that no other key is present.
    if (!json.is_object() || !json.contains("scenes") || json.size() != 1 || !json["scenes"].is_array()) {
        return Error{display + ": expected {\"scenes\": [scene names...]}"};
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Json& entry : json["scenes"]) {
        // The number of names so far is also the index of this entry, because every earlier entry
        // was either added or ended the function.
        const std::string place = display + ": scenes[" + std::to_string(names.size()) + "]: ";
        // The type test has to come first, as get<std::string>() throws on a value that is not a
        // string.
        if (!entry.is_string() || !IsPlainName(entry.get<std::string>())) {
            return Error{place + "expected a scene name"};
        }
        const std::string name = entry.get<std::string>();
        if (!seen.insert(name).second) return Error{place + "scene \"" + name + "\" is listed twice"};
        const std::string file = std::string(SCENE_FOLDER) + "/" + name + ".json";
        if (!AssetExists(file)) return Error{place + "scene \"" + name + "\" has no file " + file};
        names.push_back(name);
    }
    if (names.empty()) return Error{display + ": the build list is empty; its first scene is the boot scene"};
    return names;
}

Result<void> ContentLibrary::Install(SceneManager& scenes) {
    auto names = ReadBuildList();
    // A faulty build list returns here, before the scene manager has been changed.
    if (!names) return Error{names.ErrorMessage()};
    scenes.SetBuildList(std::move(names).Value());
    scenes.SetSource([this](const std::string& name, Scene& scene) { return LoadScene(name, scene); });
    return {};
}

Result<void> ContentLibrary::LoadScene(const std::string& sceneName, Scene& scene) {
    // Checked here as well as in ReadBuildList, since a caller may pass a name that is not from
    // the build list. "Level1" becomes scenes/Level1.json.
    if (!IsPlainName(sceneName)) return Error{"Scene name \"" + sceneName + "\" cannot name a scene file."};
    return LoadSceneFile(std::string(SCENE_FOLDER) + "/" + sceneName + ".json", scene);
}

Result<void> ContentLibrary::LoadSceneFile(const std::string& relativePath, Scene& scene) {
    const std::string display = DisplayName(relativePath);
    auto document = JsonDocument::ReadFile(_root / relativePath, display);
    if (!document) return Error{document.ErrorMessage()};
    SceneFileReader reader(*this, display);
    return reader.ReadScene(document.Value(), scene);
}

Result<void> ContentLibrary::LoadSceneText(std::string_view text, const std::string& displayName, Scene& scene) {
    auto document = JsonDocument::Parse(text, displayName);
    if (!document) return Error{document.ErrorMessage()};
    SceneFileReader reader(*this, displayName);
    return reader.ReadScene(document.Value(), scene);
}

bool ContentLibrary::AssetExists(const std::string& path) const {
    std::error_code error;
    // The overload with an error code does not throw; a missing folder or an unreadable path
    // simply answers false, and so does a directory.
    return std::filesystem::is_regular_file(_root / path, error);
}

Result<std::shared_ptr<Asset>> ContentLibrary::LoadAsset(std::string_view path) {
    auto normal = NormalizeContentPath(path);
    const FileAssetRegistry::Entry* fileType = normal ? FileAssetRegistry::Instance().FindByPath(*normal) : nullptr;
    // A path that belongs to a registered file type keeps its first normal form; any other path
    // must also pass the stricter rule for JSON assets, and a path failing either step ends as the
    // error below.
    if (normal && !fileType) normal = NormalizeAssetPath(*normal);
    if (!normal)
        return Error{"\"" + std::string(path) + "\" is not an asset path (a .json file inside the content folder)"};
    // The cache must be asked before the loading mark is set. A data asset is cached before its
    // fields are read, so when A names B and B names A, the inner request for A is answered here.
    // A prefab is cached only when complete, so a request for it from within its own reading gets
    // past this line and is refused by BeginLoading.
    if (auto cached = _cache.Find(*normal)) return cached;
    if (!AssetExists(*normal)) return Error{DisplayName(*normal) + ": missing asset"};
    if (!_cache.BeginLoading(*normal)) return Error{DisplayName(*normal) + ": the prefab contains itself"};
    auto read = fileType ? ReadFileAsset(*normal, *fileType) : ReadAsset(*normal);
    // The result is held in a variable so that the mark is cleared on failure too; left set, it
    // would make the next request for this path look like a cycle.
    _cache.EndLoading(*normal);
    return read;
}

Result<std::shared_ptr<Prefab>> ContentLibrary::LoadPrefab(std::string_view path) { return Load<Prefab>(path); }

Result<std::shared_ptr<Asset>> ContentLibrary::ReadAsset(const std::string& path) {
    const std::string display = DisplayName(path);
    auto document = JsonDocument::ReadFile(_root / path, display);
    if (!document) return Error{document.ErrorMessage()};
    const Json& json = document.Value();

    // The keys decide what the file is, and "root" is tested first: a file that has it is read as
    // a prefab whatever else it holds.
    if (json.is_object() && json.contains("root")) {
        auto scene = std::make_unique<Scene>("Prefab " + path);
        SceneFileReader reader(*this, display);
        auto root = reader.ReadPrefab(json, *scene);
        if (!root) return Error{root.ErrorMessage()};
        // The prefab takes over the scene its objects were built in. Moving the unique_ptr leaves
        // the Scene at its address, so the reference to the root stays good.
        auto prefab = std::make_shared<Prefab>(std::move(scene), *root.Value());
        _cache.Add(path, prefab);
        return std::shared_ptr<Asset>(prefab);
    }

    if (!json.is_object() || !json.contains("type")) {
        return Error{
            display +
            ": not an asset file (a data asset is {\"type\": name, \"fields\": {...}}, a prefab {\"root\": {...}})"};
    }
    if (json.contains("objects")) return Error{display + ": a scene file cannot be used as an asset"};
    ContentPlace place(display);
    for (const auto& [key, value] : json.items()) {
        // Unknown keys are refused rather than skipped, so a misspelt "fields" is reported instead
        // of giving an asset with default values.
        if (key != "type" && key != "fields")
            return Error{place.Message("unknown key \"" + key + "\" (a data asset has type and fields)")};
    }
    const Json& type = json["type"];
    const TypeDescription* description =
        type.is_string() ? ContentRegistry::Instance().FindAssetType(type.get<std::string>()) : nullptr;
    // Described data asset types win; only a name the content registry does not know is looked up
    // among the file asset types that are read from JSON.
    if (!description && type.is_string()) {
        if (const auto* jsonType = FileAssetRegistry::Instance().FindJsonType(type.get<std::string>())) {
            return ReadJsonFileAsset(path, json, *jsonType);
        }
    }
    if (!description || !description->CanCreate()) {
        return Error{
            place.Message("unknown data asset type " +
                          (type.is_string() ? "\"" + type.get<std::string>() + "\"" : std::string("(not a text)")))};
    }
    place.objectPath = description->Name();
    std::shared_ptr<Asset> asset = description->CreateAsset();
    // In the cache before its fields are read, so assets that name each other share one instance.
    _cache.Add(path, asset);
    if (json.contains("fields")) {
        AssetFileReferences references(*this);
        ValueReader reader(references, place);
        if (!reader.ReadFields(*description, json["fields"], description->OwnerOf(*asset))) {
            // Taken out again so that a later request reads the file afresh instead of receiving a
            // half-filled asset.
            _cache.Remove(path);
            return Error{reader.Error()};
        }
    }
    return asset;
}

Result<std::shared_ptr<Asset>> ContentLibrary::ReadFileAsset(const std::string& path,
                                                             const FileAssetRegistry::Entry& type) {
    auto loaded = type.load(_root / path);
    if (!loaded) return Error{DisplayName(path) + ": cannot be read as " + type.name + ": " + loaded.ErrorMessage()};
    // The type is stored beside the untyped object because Load compares it with the wanted type
    // before its static cast, which checks nothing itself.
    auto asset = std::make_shared<FileAsset>(type.type, std::move(loaded).Value());
    _cache.Add(path, asset);
    return std::shared_ptr<Asset>(std::move(asset));
}

Result<std::shared_ptr<Asset>> ContentLibrary::ReadJsonFileAsset(const std::string& path, const nlohmann::json& json,
                                                                 const FileAssetRegistry::Entry& type) {
    ContentPlace place(DisplayName(path));
    place.objectPath = type.name;
    static const Json NO_FIELDS = Json::object();
    AssetFileReferences references(*this);
    // A file without "fields" reads like one with an empty object. Both choices are const lvalues,
    // so choosing copies nothing, and both outlive the source.
    AssetJsonSource source(json.contains("fields") ? json["fields"] : NO_FIELDS, place, references);
    if (!source.Fields().is_object()) return Error{place.Message("\"fields\" must be an object of field values")};
    auto read = type.readJson(source);
    if (!read) return Error{read.ErrorMessage()};
    auto asset = std::make_shared<FileAsset>(type.type, std::move(read).Value());
    // Cached only after a successful read, unlike the data assets in ReadAsset, so the error
    // returns above have nothing to remove.
    _cache.Add(path, asset);
    return std::shared_ptr<Asset>(std::move(asset));
}

std::string ContentLibrary::Mismatch(std::string_view path, const Asset& asset, std::type_index wanted) const {
    const TypeDescription* expected = ContentRegistry::Instance().Find(wanted);
    // A described type goes by its content name. Otherwise the file asset registry is asked, with
    // the bare C++ class name handed along for a type that has no registered name.
    const std::string wantedName =
        expected ? expected->Name() : FileAssetRegistry::Instance().NameOf(wanted, RecordNameOf(wanted));
    return DisplayName(path) + ": is a " + AssetTypeNameOf(asset) + ", not a " + wantedName;
}

}  // namespace ballpoint
