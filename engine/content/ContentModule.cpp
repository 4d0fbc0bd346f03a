/*
 * Connects a content folder's library to the engine's scenes, and adds the module only once the
 * build list has been accepted.
 */
#include "engine/content/ContentModule.h"

#include "engine/core/Engine.h"

namespace ballpoint {

Result<ContentModule*> ContentModule::Install(Engine& engine, const std::filesystem::path& root) {
    auto library = std::make_unique<ContentLibrary>(root);
    if (auto installed = library->Install(engine.Scenes()); !installed) return Error{installed.ErrorMessage()};
    // The scene source holds the library's address, which moving the unique_ptr does not change.
    return &engine.AddModule(std::make_unique<ContentModule>(std::move(library)));
}

}  // namespace ballpoint
