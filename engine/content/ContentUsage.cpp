/*
 * Finds the creatable component types that no scene or prefab of a content folder uses. It loads
 * every such file through a library of its own, lets NoteTypes collect the type names from the
 * built objects, and subtracts them from the registry's component names. A file that fails to load
 * ends the run with its error, because an incomplete set would report types as unused that the
 * file may hold.
 */
#include "engine/content/ContentUsage.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ballpoint {

namespace {

void NoteTypes(const SceneObject& object, std::set<std::string>& held) {
    ContentRegistry& registry = ContentRegistry::Instance();
    for (const auto& component : object.Components()) {
        // Applied to a reference to a polymorphic object, typeid gives the type of the actual
        // component, not of the base class.
        const Component& instance = *component;
        if (const TypeDescription* description = registry.Find(std::type_index(typeid(instance)))) {
            held.insert(description->Name());
        }
    }
    // Children are walked to any depth, since a type may appear only on a nested object.
    for (const auto& child : object.Children()) NoteTypes(*child, held);
}

std::vector<std::string> FilesIn(const ContentLibrary& library, std::string_view folder) {
    std::vector<std::string> paths;
    std::error_code error;
    const std::filesystem::path root = library.Root() / std::filesystem::path(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json") {
            // Paths are relative to the content root, not to the listed folder, as the library's
            // load functions expect: "scenes/Level1.json".
            paths.push_back(it->path().lexically_relative(library.Root()).generic_string());
        }
    }
    // Sorting makes the load order, and so the first error reported, independent of the file
    // system.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

Result<std::vector<std::string>> ComponentTypesNoContentHolds(const std::filesystem::path& contentRoot) {
    ContentLibrary library(contentRoot);
    std::set<std::string> held;
    for (const std::string& path : FilesIn(library, ContentLibrary::SCENE_FOLDER)) {
        // Each file gets a fresh scene that goes away after its turn; only the names in held are
        // kept.
        Scene scene("Usage " + path);
        if (auto loaded = library.LoadSceneFile(path, scene); !loaded) return Error{loaded.ErrorMessage()};
        for (const auto& root : scene.RootObjects()) NoteTypes(*root, held);
    }
    for (const std::string& path : FilesIn(library, "prefabs")) {
        auto prefab = library.LoadPrefab(path);
        if (!prefab) return Error{prefab.ErrorMessage()};
        NoteTypes(prefab.Value()->Root(), held);
    }

    ContentRegistry& registry = ContentRegistry::Instance();
    std::vector<std::string> unheld;
    for (const std::string& name : registry.ComponentNames()) {
        const TypeDescription* description = registry.FindComponent(name);
        // A type that cannot be created is passed over, so its absence from the content is not
        // reported.
        if (!description || !description->CanCreate() || held.contains(name)) continue;
        unheld.push_back(name);
    }
    std::sort(unheld.begin(), unheld.end());
    return unheld;
}

}  // namespace ballpoint
